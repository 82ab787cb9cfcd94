#include "text/language_tables.h"

#include <array>
#include <cmath>

#include "text/catalog.h"

namespace tk {

namespace {

bool isLanguage(double taal, double number) { return std::fabs(taal - number) <= 1e-5; }  // false for NaN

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

namespace {

struct HouseLine {
    std::string dutch, english;
};

const std::array<HouseLine, static_cast<std::size_t>(HouseText::kCount)> kHouseLines = {{
    {"EIGEN KAARTEN", "HOUSE CARDS"},  // title
    {"DOE-HET", "DO IT"},  // doIt
    {"VRAGEN", "QUESTIONS"},  // questions
    {"DRINKEN", "DRINKS"},  // drinks
    {"Kaarten in het spel:", "Cards in play:"},  // modeLabel
    {"STANDAARD", "BUILT-IN"},  // modeBuiltin
    {"GEMENGD", "MIXED"},  // modeMixed
    {"ALLEEN EIGEN", "HOUSE ONLY"},  // modeHouse
    {"+ NIEUWE KAART", "+ NEW CARD"},  // addCard
    {"DELEN", "SHARE"},  // share
    {"LINK LADEN", "LOAD LINK"},  // importLink
    {"BESTAND", "FILE"},  // exportFile
    {"ALLE", "ANY"},  // anyLanguage
    {"ZEKER?", "SURE?"},  // deleteSure
    {"Nog geen eigen kaarten van deze soort.#Tik op + NIEUWE KAART.", "No house cards of this kind yet.#Tap + NEW CARD."},  // emptyKind
    {"%d van 500", "%d of 500"},  // cardCount
    {"Nieuwe kaart:", "New card:"},  // promptNew
    {"Kaart bewerken:", "Edit card:"},  // promptEdit
    {"Plak een link of een pad:", "Paste a link or a path:"},  // promptImport
    {"Opslaan als:", "Save as:"},  // promptExport
    {"+ {naam}", "+ {name}"},  // insertName
    {"%d eigen kaarten toevoegen?", "Add %d house cards?"},  // confirmAdd
    {"%d eigen kaarten toegevoegd.", "%d house cards added."},  // added
    {"Niets nieuws: al die kaarten zijn er al.", "Nothing new: all those cards are here already."},  // nothingNew
    {"Er is niets veranderd.", "Nothing was changed."},  // nothingChanged
    {"De link staat op het klembord.", "The link is on the clipboard."},  // copied
    {"Te veel kaarten voor één link (max 8 KB): sla ze op als bestand.", "Too many cards for one link (8 KB at most): save them as a file."},  // tooLargeForLink
    {"Delen lukt hier niet: sla de kaarten op als bestand.", "Sharing does not work here: save the cards as a file."},  // cannotShare
    {"Opgeslagen als %s.", "Saved as %s."},  // exported
    {"Die kaart kan niet: 1 tot 280 bytes, zonder stuurtekens.", "That card cannot be: 1 to 280 bytes, no control characters."},  // badText
    {"Vol: hooguit 500 eigen kaarten.", "Full: 500 house cards at most."},  // full
    {"Opslaan is mislukt; de kaarten blijven tot het spel stopt.", "Saving failed; the cards stay until the game ends."},  // saveFailed
    {"Die link is kapot of geen link van eigen kaarten. Er is niets veranderd.", "That link is broken or no house-cards link. Nothing was changed."},  // linkBroken
    {"Die link is te lang (meer dan 8 KB). Er is niets veranderd.", "That link is too long (over 8 KB). Nothing was changed."},  // linkTooLarge
    {"Dat bestand kan niet gelezen worden of is geen bestand van eigen kaarten. Er is niets veranderd.", "That file cannot be read or holds no house cards. Nothing was changed."},  // fileUnreadable
    {"kaarten.json was beschadigd en is bewaard als %s. Het spel speelt met de standaardkaarten.", "kaarten.json was damaged and is kept as %s. The game plays on the built-in cards."},  // damaged
    {"kaarten.json kan niet gelezen worden. Het spel speelt met de standaardkaarten.", "kaarten.json cannot be read. The game plays on the built-in cards."},  // unreadable
}};

}  // namespace

const std::string& houseText(HouseText which, double taal) {
    const HouseLine& line = kHouseLines[static_cast<std::size_t>(which)];
    return isLanguage(taal, 2.0) ? line.english : line.dutch;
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

std::string_view hallText(HallText which, double taal) {
    const auto& lines = catalogOr(taal, 1).hall;
    const auto i = static_cast<std::size_t>(which);
    return i < lines.size() ? std::string_view(lines[i]) : std::string_view();
}

std::string_view achievementName(int index, double taal) {
    const auto& names = catalogOr(taal, 1).achievementNames;
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < names.size() ? std::string_view(names[i]) : std::string_view();
}

std::string_view achievementRule(int index, double taal) {
    const auto& rules = catalogOr(taal, 1).achievementRules;
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < rules.size() ? std::string_view(rules[i]) : std::string_view();
}

}  // namespace tk
