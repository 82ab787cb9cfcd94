#include "text/language_tables.h"

#include "text/catalog.h"

namespace tk {

namespace {

const TextTable& tableOf(double taal) {
    static const TextTable none{};
    const Catalog* c = catalogFor(taal);
    return c ? c->table : none;
}

}  // namespace

const TextTable& dutchTable() { return tableOf(1); }

const TextTable& englishTable() { return tableOf(2); }

const TextTable& germanTable() { return tableOf(3); }

const TextTable* tableForLanguage(double taal) {
    const Catalog* c = catalogFor(taal);
    return c ? &c->table : nullptr;
}

}  // namespace tk
