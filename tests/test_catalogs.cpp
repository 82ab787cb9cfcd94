// The catalogs under assets/lang: Dutch and English read exactly as the game read before
// its texts moved there (tests/fixtures/catalogs/before.json, written from the old tables),
// the counted notes in each language's plural, and the catalog check, which must pass on
// the real files and name each fault put into copies of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "cards/decks.h"
#include "extras/buddy.h"
#include "engine/random.h"
#include "screens/info_screen.h"
#include "text/catalog.h"
#include "text/catalog_check.h"
#include "text/language_tables.h"
#include "text/look_notes.h"

namespace tk {
namespace {

using nlohmann::json;

// Binary mode hands over the bytes unchanged on every platform. A file that cannot be opened gives
// an empty string rather than an error here; json::parse then throws on it, so a wrong path still
// fails the test.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::filesystem::path kLang = std::filesystem::path(TK_SOURCE_DIR) / "assets/lang";

json before() { return json::parse(readFile(std::filesystem::path(TK_SOURCE_DIR) / "tests/fixtures/catalogs/before.json")); }

// Only the bare file name is kept, because the check compares it with /language and starts each
// report with it.
std::vector<CatalogFile> realFiles() {
    std::vector<CatalogFile> files;
    for (const auto& e : std::filesystem::directory_iterator(kLang))
        if (e.path().extension() == ".json") files.push_back({e.path().filename().string(), readFile(e.path())});
    // directory_iterator promises no order; sorting puts en.json before nl.json on every machine,
    // so reports that are compared in order stay the same.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return files;
}

// Ties a language's code, which is its key in before.json and the stem of its catalog file, to the
// number the game's functions take as taal.
struct Old {
    const char* code;
    int taal;
};
constexpr Old kOld[] = {{"nl", 1}, {"en", 2}};

TEST(Catalogs, DutchAndEnglishReadAsBeforeTheMove) {
    const json old = before();
    for (const auto& o : kOld) {
        SCOPED_TRACE(o.code);
        // On a const json, operator[] needs the key to exist, so before.json must hold each key
        // asked for from here on; a text key added to the game needs an entry there too.
        const json& b = old[o.code];
        const TextTable* table = tableForLanguage(o.taal);
        ASSERT_NE(table, nullptr);
        // One index k serves both the table and kTextKeyNames, so the names must stand in the
        // table's order; a swap would compare a text with another key's old text.
        for (std::size_t k = 0; k < kTextKeyCount; ++k)
            EXPECT_EQ((*table)[k], b["texts"][std::string(kTextKeyNames[k])].get<std::string>()) << kTextKeyNames[k];
        const std::pair<Deck, const char*> decks[] = {
            {Deck::opdrachten, "opdrachten"}, {Deck::vragen, "vragen"}, {Deck::drinken, "drinken"}};
        for (const auto& [deck, name] : decks) {
            // A fatal check, because the loop runs to the game's deck size and would read past the
            // end of a shorter fixture array.
            ASSERT_EQ(deckSize(deck), b["decks"][name].size()) << name;
            for (std::size_t i = 0; i < deckSize(deck); ++i)
                EXPECT_EQ(deckEntry(deck, o.taal, i), b["decks"][name][i].get<std::string>()) << name << " " << i;
        }
        EXPECT_EQ(rulesText(o.taal), b["rules"].get<std::string>());

        // The bubble picks among exactly the old three lines.
        std::set<std::string> picked, old3;
        for (const auto& line : b["buddy"]) old3.insert(line.get<std::string>());
        // The fixed seed makes the 300 picks the same in each run. With even picks, the chance
        // that one of three lines never comes up is about 3 * (2/3)^300, so the two sets can be
        // compared for equality.
        Random rng(3);
        SpeechBubble bubble;
        for (int i = 0; i < 300; ++i) {
            buddytalk(bubble, o.taal, rng);
            picked.insert(bubble.tkst);
        }
        EXPECT_EQ(picked, old3);

        const Catalog& c = *catalogFor(o.taal);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(c.buddy[i], b["buddy"][i].get<std::string>()) << "line " << i;
        EXPECT_EQ(c.on, b["toggles"][0].get<std::string>());
        EXPECT_EQ(c.off, b["toggles"][1].get<std::string>());
        EXPECT_EQ(c.winMenu, b["win_menu"].get<std::string>());
        EXPECT_EQ(fillIn(c.namePrompt, "{seat}", "3"), b["name_prompt_seat_3"].get<std::string>());
        EXPECT_EQ(c.promptOk, b["prompt"][0].get<std::string>());
        EXPECT_EQ(c.promptCancel, b["prompt"][1].get<std::string>());
        // The fixture's table array follows the order of the TableText enumerators, with count as
        // the end; an enumerator inserted in the middle shifts the later indices.
        for (int t = 0; t < static_cast<int>(TableText::count); ++t)
            EXPECT_EQ(tableText(static_cast<TableText>(t), o.taal), b["table"][t].get<std::string>()) << "table text " << t;
        EXPECT_EQ(rollPrompt("Sam", o.taal), b["roll_Sam"].get<std::string>());
        EXPECT_EQ(c.saveFailed, b["messages"][0].get<std::string>());
        EXPECT_EQ(c.notLoaded, b["messages"][1].get<std::string>());

        const json& look = b["look"];
        EXPECT_EQ(lookText(LookText::throwAgain, o.taal), look["throwAgain"].get<std::string>());
        EXPECT_EQ(lookText(LookText::glassRefilled, o.taal), look["glassRefilled"].get<std::string>());
        EXPECT_EQ(lookText(LookText::minigameWon, o.taal), look["minigameWon"].get<std::string>());
        EXPECT_EQ(lookText(LookText::minigameLost, o.taal), look["minigameLost"].get<std::string>());
        EXPECT_EQ(lookText(LookText::score, o.taal), look["score"].get<std::string>());
        // The counted notes as they read before wherever the count was right for them:
        // "-1 slok", "+1 muntje", and "+2 muntjes", "-3 muntjes" for the others.
        const std::string coinsWord = look["coinsLost"].get<std::string>();
        EXPECT_EQ(sipsNote(-1, o.taal), look["sip"].get<std::string>());
        EXPECT_EQ(coinsNote(1, o.taal), look["coin"].get<std::string>());
        EXPECT_EQ(coinsNote(2, o.taal), "+2 " + coinsWord);
        EXPECT_EQ(coinsNote(-3, o.taal), "-3 " + coinsWord);

        // The page's strings, from the same file.
        const json page = json::parse(readFile(kLang / (std::string(o.code) + ".json")))["page"];
        // The loop follows the fixture's keys, so a page string that only the catalog has is not
        // compared, while each old key must still exist in page.
        for (const auto& [key, text] : b["page"].items()) {
            // An empty reason takes the place of {reason}, so only the fixed words around it are
            // compared with the old string.
            const std::string now = fillIn(page[key].get<std::string>(), "{reason}", "");
            EXPECT_EQ(now, text.get<std::string>()) << "page " << key;
        }
    }
}

TEST(Catalogs, CountedNotesTakeTheLanguagesPlural) {
    // The change is a double because a note may count fractions: 1.5 reads "+1.50 slokken", with
    // two decimals and in the plural. Among these cases only 1 and -1 take the singular, and the
    // unknown language number 7 falls back to Dutch.
    struct Case {
        double taal, change;
        const char *sips, *coins;
    };
    // Before the catalogs a note of two sips read "-2" and one coin lost "-1 muntjes".
    const Case cases[] = {
        {1, -1, "-1 slok", "-1 muntje"},     {1, -2, "-2 slokken", "-2 muntjes"},
        {1, 1, "+1 slok", "+1 muntje"},      {1, 1.5, "+1.50 slokken", "+1.50 muntjes"},
        {2, -1, "-1 sip", "-1 coin"},        {2, -2, "-2 sips", "-2 coins"},
        {2, 3, "+3 sips", "+3 coins"},       {7, -2, "-2 slokken", "-2 muntjes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sipsNote(c.change, c.taal), c.sips) << c.taal << " " << c.change;
        EXPECT_EQ(coinsNote(c.change, c.taal), c.coins) << c.taal << " " << c.change;
    }
}

// The house-cards screen reads its texts from the catalogs too: German has its own, Dutch
// and English kept their words, an unknown language number shows Dutch, and the name
// button shows the placeholder of the language's cards.
TEST(Catalogs, TheHouseCardsScreenSpeaksEveryLanguage) {
    EXPECT_EQ(houseText(HouseText::title, 1), "EIGEN KAARTEN");
    EXPECT_EQ(houseText(HouseText::title, 2), "HOUSE CARDS");
    EXPECT_EQ(houseText(HouseText::title, 3), "EIGENE KARTEN");
    EXPECT_EQ(houseText(HouseText::confirmAdd, 2), "%d more cards — play them now?");
    EXPECT_EQ(houseText(HouseText::unreadable, 9), houseText(HouseText::unreadable, 1));
    EXPECT_EQ(houseText(HouseText::insertName, 1), "+ {naam}");
    EXPECT_EQ(houseText(HouseText::insertName, 3), "+ {name}");
    EXPECT_EQ(houseText(HouseText::confirmAdd, 3), "%d Karten dazu — jetzt mitspielen?");
    for (int k = 0; k < static_cast<int>(HouseText::kCount); ++k)
        for (double taal : {1.0, 2.0, 3.0}) EXPECT_FALSE(houseText(static_cast<HouseText>(k), taal).empty()) << k;
}

TEST(CatalogCheck, TheRealCatalogsPass) {
    const auto files = realFiles();
    ASSERT_GE(files.size(), 2u);
    const auto problems = checkCatalogs(files);
    for (const auto& p : problems) ADD_FAILURE() << p;
    for (const Catalog* c : catalogs()) EXPECT_GT(c->taal, 0) << c->language << " was built in whole";
}

// Copies of the real files with one fault put in; the check must name exactly that fault.
TEST(CatalogCheck, EachFaultIsNamedWithItsFileAndPlace) {
    struct Case {
        const char* what;
        const char* file;
        const char* place;                  // JSON pointer of the change
        std::optional<json> value;          // nullopt: removed
        std::vector<std::string> expected;  // the whole report
    };
    // The expected lists show how the check reports. A text found only in nl.json is reported as
    // missing from en.json; a deck cut from 12 entries to 11 gives two reports, the missing index
    // 11 and the count; and a clash of numbers names nl.json although en.json was the file
    // changed.
    const std::vector<Case> cases = {
        {"a missing key", "en.json", "/texts/gewn", std::nullopt, {"en.json /texts/gewn: missing"}},
        {"a renamed placeholder", "en.json", "/decks/opdrachten/10",
         json("Give {name} a kiss on the cheek. If {naam} kisses you back, you may both take a sip."),
         {"en.json /decks/opdrachten/10: placeholders [{naam} {name}], numbers [], 0 #, 0 CR LF, but "
          "nl.json has placeholders [{naam} {naam}], numbers [], 0 #, 0 CR LF"}},
        {"a number changed", "en.json", "/texts/vrlminigame1", json("You have lost... It is a shame. You have lost 2 coins!"),
         {"en.json /texts/vrlminigame1: placeholders [], numbers [2], 0 #, 0 CR LF, but nl.json has placeholders "
          "[], numbers [3], 0 #, 0 CR LF"}},
        {"a line break lost", "en.json", "/texts/uitlegminigame1", json("Stop!\r\nTrace the line.\r\nGo."),
         {"en.json /texts/uitlegminigame1: placeholders [], numbers [], 0 #, 2 CR LF, but nl.json has "
          "placeholders [], numbers [], 1 #, 2 CR LF"}},
        {"an empty text", "nl.json", "/captions/on", json(" "), {"nl.json /captions/on: empty"}},
        {"a text only one file has", "nl.json", "/page/extra", json("Proost"), {"en.json /page/extra: missing"}},
        {"a short deck", "en.json", "/decks/drinken/11", std::nullopt,
         {"en.json /decks/drinken/11: missing", "en.json /decks/drinken: 11 entries, the game has 12"}},
        {"a number in place of a text", "en.json", "/prompt/ok", json(1),
         {"en.json /prompt/ok: not a text"}},
        {"the same language number", "en.json", "/taal", json(1), {"nl.json /taal: another catalog has the same number"}},
        {"a file named for another language", "en.json", "/language", json("nl"),
         {"en.json /language: must be \"en\", the file's own name"}},
    };
    // Just these two files are used, since another catalog would be held to the same texts and
    // could add reports of its own to the expected lists.
    std::vector<CatalogFile> real;
    for (const auto& f : realFiles())
        if (f.name == "nl.json" || f.name == "en.json") real.push_back(f);
    ASSERT_EQ(real.size(), 2u);
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the fault of one from showing up in the report of the
        // next.
        auto files = real;
        for (auto& f : files) {
            if (f.name != c.file) continue;
            json doc = json::parse(f.text);
            const json::json_pointer p(c.place);
            // With a value, doc[p] overwrites the text, or adds it where the key is new, as for
            // /page/extra. Without one the entry is erased through its parent: an array needs a
            // numeric index, so "/decks/drinken/11" gives erase(11), while an object takes the
            // last token as its key, as "gewn" under /texts.
            if (c.value) doc[p] = *c.value;
            else if (doc[p.parent_pointer()].is_array()) doc[p.parent_pointer()].erase(std::stoul(p.back()));
            else doc[p.parent_pointer()].erase(p.back());
            f.text = doc.dump();
        }
        // Comparing the whole list makes an extra report, or reports in another order, fail as
        // surely as a missing one.
        EXPECT_EQ(checkCatalogs(files), c.expected) << c.what;
    }
    // The text breaks off inside the object. The file gets this one report and none about the keys
    // it lacks.
    EXPECT_EQ(checkCatalogs({{"nl.json", "{\"language\": \"nl\", "}}), std::vector<std::string>{"nl.json: not a JSON object"});
}

}  // namespace
}  // namespace tk
