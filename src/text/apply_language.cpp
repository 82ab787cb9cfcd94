#include "text/apply_language.h"

#include "text/language_tables.h"

namespace tk {

void applyTable(SharedState& s, const TextTable& table) {
    for (std::size_t k = 0; k < kTextKeyCount; ++k) s.texts[k] = std::string(table[k]);
}

void applyCurrentLanguage(SharedState& s) {
    if (const TextTable* t = tableForLanguage(s.taal)) applyTable(s, *t);
}

}  // namespace tk
