#include "text/apply_language.h"

#include "text/language_tables.h"

namespace tk {

void applyTable(SharedState& s, const TextTable& table) {
    // Assigned in place: the menu applies its language every frame, and a text that is
    // already there costs no memory.
    for (std::size_t k = 0; k < kTextKeyCount; ++k) s.texts[k].assign(table[k]);
}

void applyCurrentLanguage(SharedState& s) {
    if (const TextTable* t = tableForLanguage(s.taal, s.packs.softOnly())) applyTable(s, *t);
}

}  // namespace tk
