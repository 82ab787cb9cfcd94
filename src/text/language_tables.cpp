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

const std::string& tableText(TableText which, double taal) {
    const Catalog& c = catalogOr(taal, 1);
    switch (which) {
        case TableText::stopQuestion: return c.stopQuestion;
        case TableText::stopYes: return c.stopYes;
        case TableText::savedGameLost: return c.savedGameLost;
        case TableText::newGameYes: return c.newGameYes;
        case TableText::cancel: return c.cancel;
        case TableText::newGameSmall:
        case TableText::count: break;
    }
    return c.newGameSmall;
}

std::string rollPrompt(std::string_view name, double taal) { return fillIn(catalogOr(taal, 1).rollPrompt, "{naam}", name); }

}  // namespace tk
