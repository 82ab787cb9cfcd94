/*
 * Looks up texts by language number in that language's Catalog. The getters for texts picked by
 * `taal` at drawing time pass 1 to catalogOr and so fall back to Dutch, while tableForLanguage
 * gives nullptr and leaves that case to its caller. Lists are read by enum value or index, so the
 * enums and the lists in the catalogs must keep the same order.
 */
#include "text/language_tables.h"

#include <array>
#include <cmath>

#include "text/catalog.h"

namespace tk {

namespace {

bool isLanguage(double taal, double number) { return std::fabs(taal - number) <= 1e-5; }  // false for NaN

// Without a catalog this gives one shared empty table, static so that the reference outlives the
// call.
const TextTable& tableOf(double taal) {
    static const TextTable none{};
    const Catalog* c = catalogFor(taal);
    return c ? c->table : none;
}

}  // namespace

const TextTable& dutchTable() { return tableOf(1); }

const TextTable& englishTable() { return tableOf(2); }

const TextTable& germanTable() { return tableOf(3); }

const TextTable* tableForLanguage(double taal, bool soft) {
    const Catalog* c = catalogFor(taal, soft);
    return c ? &c->table : nullptr;
}

// Only the counts are compared: two names swapped in kHouseTextNames still compile and show each
// other's text.
static_assert(kHouseTextNames.size() + 1 == static_cast<std::size_t>(HouseText::kCount),
              "every house-cards text but the name button has its place in the catalogs");

const std::string& houseText(HouseText which, double taal) {
    // The name button shows the placeholder its language's cards use.
    static const std::string dutchName = "+ {naam}", otherName = "+ {name}";
    if (which == HouseText::insertName) return isLanguage(taal, 1.0) || !catalogFor(taal) ? dutchName : otherName;
    auto index = static_cast<std::size_t>(which);
    // The name button has no place in the catalogs, so each text after it sits one lower: the one
    // right after insertName is read at insertName's own number.
    if (which > HouseText::insertName) --index;
    return catalogOr(taal, 1).house[index];
}

static_assert(kHallTextCount == static_cast<std::size_t>(HallText::count),
              "every text of the achievements screen has its place in the catalogs");
static_assert(kPackTextNames.size() == static_cast<std::size_t>(PackText::count),
              "every text of the packs has its place in the catalogs");

// The enum value is the place in kPackTextNames: PackText::title is 1 and reads "/packs/title".
const std::string& packText(PackText which, double taal) {
    return catalogOr(taal, 1).packs[static_cast<std::size_t>(which)];
}

const std::string& tableText(TableText which, double taal) {
    const Catalog& c = catalogOr(taal, 1);
    switch (which) {
        case TableText::stopQuestion: return c.stopQuestion;
        case TableText::stopYes: return c.stopYes;
        case TableText::savedGameLost: return c.savedGameLost;
        case TableText::newGameYes: return c.newGameYes;
        case TableText::cancel: return c.cancel;
        // count is no text; it leaves by the same way as newGameSmall, so every path returns a
        // reference.
        case TableText::newGameSmall:
        case TableText::count: break;
    }
    return c.newGameSmall;
}

std::string rollPrompt(std::string_view name, double taal) { return fillIn(catalogOr(taal, 1).rollPrompt, "{naam}", name); }

std::string_view hallText(HallText which, double taal, bool soft) {
    const auto& lines = catalogOr(taal, 1, soft).hall;
    const auto i = static_cast<std::size_t>(which);
    return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
}

std::string_view achievementName(int index, double taal) {
    const auto& names = catalogOr(taal, 1).achievementNames;
    const auto i = static_cast<std::size_t>(index);
    // A negative index or one past the list gives an empty view.
    return index >= 0 && i < names.size() ? std::string_view(names[i]) : std::string_view();
}

std::string_view achievementRule(int index, double taal) {
    const auto& rules = catalogOr(taal, 1).achievementRules;
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < rules.size() ? std::string_view(rules[i]) : std::string_view();
}

}  // namespace tk
