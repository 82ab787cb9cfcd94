// The group's own cards: how they are drawn among the built-in decks, and "kaarten.json"
// (its round trip, its limits, and every way it can be damaged).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <map>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

#include "cards/card_panels.h"
#include "child_process.h"
#include "cards/decks.h"
#include "cards/open_card.h"
#include "driver.h"
#include "storage/atomic_file.h"
#include "storage/folder_lock.h"
#include "sim/report.h"
#include "sim/simulator.h"
#include "state/house_pack.h"

namespace tk {
namespace {

// The draw tests loop over this list, so a deck missing from it would not be drawn by them at all.
constexpr Deck kDecks[] = {Deck::opdrachten, Deck::vragen, Deck::drinken};

// Which built-in entry a drawn text is (its fixed parts all there, in order), or -1.
int builtinIndex(Deck deck, int language, const std::string& text) {
    // Searching goes on after a hit and a later hit overwrites an earlier one, so a text that fits
    // several entries gets the highest index. Fixed parts are found anywhere in the text, which
    // means that words before, between and after them do not prevent a match.
    int found = -1;
    for (std::size_t i = 0; i < deckSize(deck); ++i) {
        const std::string_view raw = deckEntry(deck, language, i);
        std::size_t at = 0;
        bool all = true;
        for (std::size_t from = 0; from < raw.size() && all;) {
            // Clamping to the size turns "no more markers" into one last chunk that runs to the
            // end. For "{naam} drinkt" the first chunk is empty and the second is " drinkt", found
            // at byte 3 of "ZOE drinkt".
            const std::size_t open = std::min(raw.find('{', from), raw.size());
            const std::string_view chunk = raw.substr(from, open - from);
            // The search starts where the previous chunk ended, so the parts must come in order
            // and cannot overlap. An empty chunk, as before a marker that opens the entry, matches
            // at once without moving on.
            const std::size_t hit = text.find(chunk, at);
            all = hit != std::string::npos;
            at = all ? hit + chunk.size() : at;
            // Skips the marker whatever its name is, so the name filled in there does not matter
            // to the comparison.
            from = open < raw.size() ? raw.find('}', open) + 1 : raw.size();
        }
        if (all) found = static_cast<int>(i);
    }
    return found;
}

HouseCard card(HouseKind kind, int taal, std::string text) { return {kind, taal, std::move(text)}; }

// A pack with one card of every kind in every language, "any" included.
HousePack everyLanguage(HouseMode mode) {
    // Kind and language are written into the text, so a drawn card shows where it came from: kind
    // 1 in language 2 is stored as "H1-2 for {naam}" and is drawn for ZOE as "H1-2 for ZOE".
    // Language 0 is the card for any language.
    HousePack p;
    p.mode = mode;
    for (int k = 0; k < kHouseKindCount; ++k)
        for (int taal = 0; taal <= kMaxHouseLanguage; ++taal)
            p.cards.push_back(card(static_cast<HouseKind>(k), taal,
                                   "H" + std::to_string(k) + "-" + std::to_string(taal) + " for {naam}"));
    return p;
}

// What many draws give: built-in entries by index, house texts by text.
struct Draws {
    // Key -1 gathers the built-in draws that match no entry of the language asked for. It counts
    // as a key like the others, so a test that looks at the size of this map has to check for -1
    // as well.
    std::map<int, int> builtin;
    std::map<std::string, int> house;
    int total = 0;
};

// Draws n cards for the fixed name ZOE from one generator. The seed has a default, so the counts
// are the same on each run and the tolerances in the tests cannot fail now and then by chance.
Draws drawMany(Deck deck, int taal, const HousePack& pack, int n, std::uint64_t seed = 7) {
    Random rng(seed);
    Draws d;
    for (int i = 0; i < n; ++i) {
        const DrawnCard c = drawCard(deck, taal, "ZOE", rng, pack);
        ++d.total;
        // The card's own house flag picks the map, not its text, so a house text wrongly passed
        // off as built-in ends up under -1 instead of being hidden among the house cards.
        if (c.house) ++d.house[c.text];
        else ++d.builtin[builtinIndex(deck, taal, c.text)];
    }
    return d;
}

TEST(HouseDraw, MixedDrawsEveryBuiltInTextAndTheHouseCardsOfTheLanguageOrAnyUniformly) {
    const HousePack pack = everyLanguage(HouseMode::mixed);
    for (const Deck deck : kDecks)
        for (const int taal : {1, 2}) {
            const int kind = static_cast<int>(houseKindOf(deck));
            // Enough draws to keep the spread per card well inside 15 percent. With a deck of 58
            // entries, say, the pool is 60, each card is expected 400 times, and a count from 340
            // to 460 passes.
            const int n = 24000;
            const Draws d = drawMany(deck, taal, pack, n);
            // The two extra cards are the one for any language and the one in the language drawn.
            // The pack also holds cards in other languages, and these must not take a share of the
            // draws.
            const int pool = static_cast<int>(deckSize(deck)) + 2;
            const double expected = static_cast<double>(n) / pool;
            ASSERT_EQ(d.builtin.size(), deckSize(deck)) << "every built-in entry comes up";
            // The size check alone could pass with one entry missing and -1 in its place; this
            // rules that out.
            EXPECT_EQ(d.builtin.count(-1), 0u) << "only built-in texts of the language in force";
            for (const auto& [index, count] : d.builtin) EXPECT_NEAR(count, expected, expected * 0.15) << index;
            // The expected texts are rebuilt here by the pattern of everyLanguage, with the
            // placeholder already filled. Changing the wording there means changing it here too,
            // or the lookups with at() below throw.
            const std::string any = "H" + std::to_string(kind) + "-0 for ZOE";
            const std::string own = "H" + std::to_string(kind) + "-" + std::to_string(taal) + " for ZOE";
            ASSERT_EQ(d.house.size(), 2u) << "the card for any language and the one in " << taal << ", no other";
            EXPECT_NEAR(d.house.at(any), expected, expected * 0.15);
            EXPECT_NEAR(d.house.at(own), expected, expected * 0.15);
        }
}

TEST(HouseDraw, HouseModeDrawsOnlyTheHouseCardsAndFallsBackWhereAKindHasNone) {
    // Starts from the full pack and takes out question cards until one is left, the Dutch one.
    // That gives three situations in one pack: two cards that fit, one card that fits, and none.
    HousePack pack = everyLanguage(HouseMode::house);
    // No question card in English, none in any language: questions in English fall back.
    std::erase_if(pack.cards, [](const HouseCard& c) { return c.kind == HouseKind::vragen && c.taal != 1; });
    for (const Deck deck : kDecks)
        for (const int taal : {1, 2}) {
            const Draws d = drawMany(deck, taal, pack, 3000);
            // The one combination without a card that fits. The fallback goes by kind and
            // language: the same pack still gives house cards for questions in Dutch and for the
            // other two decks in English.
            if (deck == Deck::vragen && taal == 2) {
                EXPECT_TRUE(d.house.empty());
                EXPECT_EQ(d.builtin.size(), deckSize(deck)) << "the built-in deck, whole";
                EXPECT_EQ(d.builtin.count(-1), 0u);
            } else {
                EXPECT_TRUE(d.builtin.empty()) << "no built-in text in house mode";
                // Questions in Dutch have their own card alone, since the one for any language was
                // erased. The other combinations reached here have both.
                EXPECT_EQ(d.house.size(), deck == Deck::vragen ? 1u : 2u);
                // The bound is 3000 / 2 / 2 = 750, times 0.7, so 525. Two cards are expected 1500
                // times each and a single one 3000 times, so this catches a card that is hardly
                // drawn, not a slight lean.
                for (const auto& [text, count] : d.house) EXPECT_GT(count, 3000 / 2 / 2 * 0.7) << text;
            }
        }
}

TEST(HouseDraw, WithoutHouseCardsInPlayEveryDrawIsTheBuiltInOneRandomNumberForRandomNumber) {
    // The three packs are out of play for different reasons: cards in a language that is not asked
    // for, cards that fit but a mode that leaves them out, and house mode without a single card.
    HousePack german;  // cards only in German, which is never the deck's language here
    german.mode = HouseMode::mixed;
    for (int k = 0; k < kHouseKindCount; ++k) german.cards.push_back(card(static_cast<HouseKind>(k), 3, "Prost!"));
    HousePack builtinMode = everyLanguage(HouseMode::builtin);
    HousePack empty;
    empty.mode = HouseMode::house;
    for (const HousePack* pack : {&german, &builtinMode, &empty})
        for (const Deck deck : kDecks)
            for (const double taal : {1.0, 2.0, 4.0, 0.0}) {
                // Two generators with one seed run side by side, one through the call without a
                // pack and one through the call with it. If the pack made drawCard use even one
                // number more, the texts would drift apart within the 200 draws.
                Random plain(99), withPack(99);
                for (int i = 0; i < 200; ++i) {
                    const std::string expected = drawCard(deck, taal, "Kim", plain);
                    const DrawnCard got = drawCard(deck, taal, "Kim", withPack, *pack);
                    ASSERT_EQ(got.text, expected);
                    ASSERT_FALSE(got.house);
                }
                // Equal texts do not yet prove equal use of the generator, as an extra number
                // could be taken after the last draw. Comparing the next number of both covers
                // that.
                EXPECT_EQ(plain.intIn(0, 1000000), withPack.intIn(0, 1000000)) << "the same numbers used";
            }
}

TEST(HouseDraw, ThePlaceholderBecomesTheNameWhereverItStandsAndNothingElseIsFilled) {
    struct Case {
        std::string text, name, shown;
    };
    // The rows cover both spellings, several markers in a row, and things that must stay as they
    // are: unknown markers, capitals, a marker without its closing brace, and the "#". In the last
    // row the filled-in name is itself "{name}", so the result must not be searched a second time.
    const Case cases[] = {
        {"{naam} drinkt", "Ана", "Ана drinkt"},
        {"Drink, {name}!", "سارة", "Drink, سارة!"},
        {"{naam}{name}{naam}", "Bo", "BoBoBo"},
        {"{getal} {op} {NAAM} {naam", "Bo", "{getal} {op} {NAAM} {naam"},
        {"Eerst {naam}#dan de rest", "Li", "Eerst Li#dan de rest"},
        {"Hallo {naam}", "{name}", "Hallo {name}"},  // a name that looks like a marker stays
    };
    for (const auto& c : cases) {
        // A pack of one card for any language, in house mode, leaves the draw no choice. The seed
        // therefore does not matter and the text can be compared exactly.
        HousePack pack;
        pack.mode = HouseMode::house;
        pack.cards.push_back(card(HouseKind::drinken, 0, c.text));
        Random rng(1);
        const DrawnCard got = drawCard(Deck::drinken, 1, c.name, rng, pack);
        EXPECT_TRUE(got.house);
        EXPECT_EQ(got.text, c.shown) << c.text;
    }
}

TEST(HouseDraw, TheCardOnTheBoardIsAHouseCardWithThePanelsPickedName) {
    test::Driver d(3, "[settings]\naantalspelers=2\n[player]\nplayer1=Ана\nplayer2=Kim\nplayer3=سارة\n");
    HousePack pack;
    pack.mode = HouseMode::house;
    pack.cards.push_back(card(HouseKind::opdrachten, 0, "{naam}, zing! ({name})"));
    // The pack has to be on disk before the game starts, because the test hands it over through
    // the data folder alone.
    d.dir.write(kHouseCardsFileName, houseCardsText(pack));
    d.start();
    d.frames(2);
    std::set<std::string> names;
    // Thirty panels are opened to see all names. If three names are picked evenly, the chance that
    // one of them stays away is about 3 * (2/3)^30, roughly 1 in 60000.
    for (int i = 0; i < 30; ++i) {
        openCardPanel(d.world(), CardPanelKind::doIt);
        auto* panel = d.first<WordCardPanel>();
        ASSERT_NE(panel, nullptr);
        // Both markers have to give the name the panel itself holds in plr. A second, separate
        // pick for the text would show up here as two different names.
        EXPECT_EQ(panel->text, panel->plr + ", zing! (" + panel->plr + ")");
        EXPECT_TRUE(panel->fromHouse);
        names.insert(panel->plr);
        // Closes the panel before the next turn opens another, so that first() finds the new panel
        // and not one left from the turn before.
        d.tap("opdrachtvoltooid");
    }
    // Comparing whole sets fails on a missing name and on a stray one alike. All three names are
    // expected although aantalspelers is set to 2.
    EXPECT_EQ(names, (std::set<std::string>{"Ана", "Kim", "سارة"}));
}

// ---- The file ------------------------------------------------------------------------

class HouseFile : public ::testing::Test {
protected:
    // The folder is declared before the storage because members are built in order of declaration
    // and the storage takes its path. They are destroyed the other way round, so the folder
    // outlives the storage.
    test::TempDir dir;
    Storage storage{dir.str()};
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    // Full paths of the files directly in the data folder whose names start with
    // "kaarten.json.damaged-"; rfind with position 0 is a test on the beginning. The order of a
    // directory listing is not fixed, so callers use the count or a single result.
    std::vector<std::string> setAside() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.str()))
            if (e.path().filename().string().rfind("kaarten.json.damaged-", 0) == 0) out.push_back(e.path().string());
        return out;
    }
};

std::string fullText(std::size_t bytes) {
    // Latin, Cyrillic and Arabic letters, cut to exactly `bytes` bytes on a character.
    std::string s;
    // These take 1, 2, 2 and 3 bytes, 8 for a whole round, so byte length and character count
    // differ and a limit counted in characters would be noticed.
    const std::string parts[] = {"a", "ж", "ب", "€"};
    for (std::size_t i = 0; s.size() < bytes; ++i) {
        const std::string& p = parts[i % 4];
        // A character that would pass the length is replaced by plain x's, so none is cut in half.
        // For 6 bytes, the first three letters take 5, the euro sign would make 8, and one x
        // completes it.
        if (s.size() + p.size() > bytes) s += std::string(bytes - s.size(), 'x');
        else s += p;
    }
    return s;
}

TEST_F(HouseFile, APackRoundTripsThroughTheFileAtItsLimits) {
    HouseCards cards;
    cards.pack.mode = HouseMode::mixed;
    // Remainders by 3 and by 4 together run through all twelve pairs of kind and language. After
    // that the full-length cards repeat exactly, so storing and loading must also keep duplicates
    // and their order. Card 0 has quotes and a backslash, which need escaping in JSON.
    for (std::size_t i = 0; i < kMaxHouseCards; ++i)
        cards.pack.cards.push_back(card(static_cast<HouseKind>(i % 3), static_cast<int>(i % 4),
                                        i == 0 ? "\"quoted\" \\ {naam}#ok" : fullText(kMaxHouseCardBytes)));
    std::string error;
    ASSERT_NE(storeHouseCards(storage, cards, error), 0) << error;
    const HouseCards back = loadHouseCards(storage);
    EXPECT_EQ(back.pack, cards.pack);
    EXPECT_TRUE(back.notice.empty());
    EXPECT_TRUE(setAside().empty());
    EXPECT_EQ(back.pack.cards[1].text.size(), kMaxHouseCardBytes);
}

// A missing file is the normal state of a new group, not damage: nothing is said, storing stays
// allowed, and loading must not create the file by itself.
TEST_F(HouseFile, AMissingFileIsNoHouseCardsAndWritesNothing) {
    const HouseCards cards = loadHouseCards(storage);
    EXPECT_EQ(cards.pack, HousePack{});
    EXPECT_TRUE(cards.notice.empty());
    EXPECT_TRUE(cards.writable);
    EXPECT_FALSE(exists(kHouseCardsFileName));
}

TEST_F(HouseFile, EveryDamagedFormIsKeptWholeAsideAndNothingOfItIsLoaded) {
    const std::string head = R"({"format": "tapkeizer-cards", "version": 1, "mode": "mixed", "cards": [)";
    const std::string good = R"({"kind": "vragen", "taal": 1, "text": "Goed"})";
    // The bad card comes after a good one on purpose. A reader that kept what it had read up to
    // the error would return one card and fail the comparison with an empty pack.
    auto with = [&](const std::string& bad) { return head + good + ", " + bad + "]}"; };
    std::string many = head;
    // The loop runs up to and including the limit, so the list is one card too long while each
    // card in it is valid.
    for (std::size_t i = 0; i <= kMaxHouseCards; ++i) many += (i ? "," : "") + good;
    many += "]}";
    const std::string cases[] = {
        "",
        "not json",
        "\xEF\xBB\xBF{}",
        R"([1, 2])",
        R"({"format": "tapkeizer-snapshot", "version": 1, "mode": "mixed", "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 2, "mode": "mixed", "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 0, "mode": "mixed", "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 1.5, "mode": "mixed", "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 1, "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 1, "mode": "all", "cards": []})",
        R"({"format": "tapkeizer-cards", "version": 1, "mode": "mixed", "cards": {}})",
        R"({"format": "tapkeizer-cards", "version": 1, "mode": "mixed", "cards": [], "more": 1})",
        head + good,  // cut short
        with(R"({"kind": "dansen", "taal": 1, "text": "x"})"),
        with(R"({"kind": "vragen", "taal": 4, "text": "x"})"),
        with(R"({"kind": "vragen", "taal": -1, "text": "x"})"),
        with(R"({"kind": "vragen", "taal": 1.0, "text": "x"})"),
        with(R"({"kind": "vragen", "taal": "1", "text": "x"})"),
        with(R"({"kind": "vragen", "taal": 1, "text": ""})"),
        with(R"({"kind": "vragen", "taal": 1, "text": 5})"),
        with(R"({"kind": "vragen", "taal": 1})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "x", "extra": true})"),
        with(R"({"kind": "vragen", "taal": 1, "text": ")" + fullText(kMaxHouseCardBytes + 1) + "\"}"),
        with(R"({"kind": "vragen", "taal": 1, "text": "tab\there"})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "nul\u0000"})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "del)" "\x7F" R"("})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "next\u0085line"})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "half \ud800"})"),
        with(R"({"kind": "vragen", "taal": 1, "text": "bytes )" "\xC3\x28" R"("})"),
        many,
        std::string(100000, '[') + std::string(100000, ']'),
    };
    for (const std::string& text : cases) {
        // Clears what the previous row left, so that exactly one file set aside can be expected
        // for this one. setAside returns a finished list, so removing files does not disturb a
        // directory walk.
        for (const auto& old : setAside()) std::filesystem::remove(old);
        dir.write(kHouseCardsFileName, text);
        const HouseCards cards = loadHouseCards(storage);
        SCOPED_TRACE(text.substr(0, 120));
        EXPECT_EQ(cards.pack, HousePack{}) << "nothing half-loaded";
        EXPECT_FALSE(cards.notice.empty()) << "the screen has something to say";
        const auto aside = setAside();
        // Has to stop the test when it fails, because aside[0] is read right after it.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(cards.setAsideAs, aside[0]);
        EXPECT_EQ(readStoredFile(aside[0]).data, text) << "kept whole";
        std::string error;
        // The replacement is parsed directly instead of loaded again, so damage in it would be
        // reported here and not quietly set aside as another file.
        const auto fresh = parseHouseCards(dir.read(kHouseCardsFileName), error);
        ASSERT_TRUE(fresh) << "a clean empty file in its place: " << error;
        EXPECT_EQ(*fresh, HousePack{});
    }
}

TEST_F(HouseFile, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
    // A folder under the file's name gives a read error that does not depend on permissions, so
    // the test also works for a user who may read everything.
    std::filesystem::create_directory(dir.file(kHouseCardsFileName));
    HouseCards cards = loadHouseCards(storage);
    EXPECT_FALSE(cards.writable);
    EXPECT_FALSE(cards.notice.empty());
    // Adds a card so that there is something to store. The refusal must come from writable being
    // false, not from there being no change.
    cards.pack.cards.push_back(card(HouseKind::drinken, 0, "Proost"));
    std::string error;
    EXPECT_EQ(storeHouseCards(storage, cards, error), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(kHouseCardsFileName)));
    EXPECT_TRUE(setAside().empty());
}

TEST_F(HouseFile, AFailedWriteLeavesTheOldFileByteForByte) {
    HouseCards cards;
    cards.pack.cards.push_back(card(HouseKind::drinken, 0, "Eerste"));
    std::string error;
    ASSERT_NE(storeHouseCards(storage, cards, error), 0);
    const std::string before = dir.read(kHouseCardsFileName);
    // The second card makes the new contents differ from the old ones. With the same pack, a write
    // that slipped through would leave the same bytes and go unnoticed.
    cards.pack.cards.push_back(card(HouseKind::drinken, 0, "Tweede"));
    // The old file has to survive a failure at any of the four steps, the rename included. The
    // fault object lives for one turn of the loop, so one step fails at a time.
    for (const WriteStep step : {WriteStep::create, WriteStep::write, WriteStep::sync, WriteStep::rename}) {
        WriteFaultScope fault([step](WriteStep s) { return s == step; });
        EXPECT_EQ(storeHouseCards(storage, cards, error), 0);
        EXPECT_EQ(dir.read(kHouseCardsFileName), before);
    }
}

TEST_F(HouseFile, AWriteWaitsForTheDataFoldersLock) {
    HouseCards cards;
    cards.pack.cards.push_back(card(HouseKind::vragen, 0, "Wie?"));
    std::atomic<bool> written{false};
    // Declared outside the block because it can be joined only after the lock has gone. Joining
    // inside would wait for a writer that is itself waiting for the lock.
    std::thread writer;
    {
        const FolderLock other(dir.str());  // another program changing the folder's files
        // Checked before the thread exists: an ASSERT leaves the function, and destroying a
        // std::thread that was not joined ends the program. For the same reason the checks made
        // while the writer runs are EXPECTs.
        ASSERT_TRUE(other.held());
        writer = std::thread([&] {
            std::string error;
            written = storeHouseCards(storage, cards, error) != 0;
        });
        // Gives a writer that ignores the lock ample time to finish. A slow machine cannot make
        // the test fail wrongly, since a writer that has not started yet has not written either.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(written) << "written while another held the lock";
        EXPECT_FALSE(exists(kHouseCardsFileName));
    }
    // Besides waiting for the result, the join makes it sound to read cards again here, which the
    // writer used by reference.
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(loadHouseCards(storage).pack, cards.pack);
}

// Two programs on one data folder, both started on the same ten cards, each adding,
// editing and deleting cards of its own and storing after every change, at the same
// time: the file ends with every change of both, and nothing else.
TEST_F(HouseFile, TwoProgramsAddingEditingAndDeletingAtOnceLoseNothing) {
    HouseCards start;
    for (int i = 0; i < 10; ++i) start.pack.cards.push_back(card(HouseKind::vragen, 0, "Start " + std::to_string(i)));

    // Program p adds six cards, edits cards 5p and 5p+1 and deletes card 5p+2, in turn.
    auto program = [&](int p) {
        // A storage and a load of its own, as a separate program would have. The result is false
        // at the first store that is refused or the first card that has gone missing.
        Storage own(dir.str());
        HouseCards cards = loadHouseCards(own);
        const std::string me = p == 0 ? "A" : "B";
        std::string why;
        for (int step = 0; step < 6; ++step) {
            cards.pack.cards.push_back(card(HouseKind::drinken, p + 1, me + " new " + std::to_string(step)));
            if (storeHouseCards(own, cards, why) == 0) return false;
            // Looks the card up afresh after each store. A store brings the other program's
            // changes into this pack, so positions and iterators from before it may no longer fit.
            auto find = [&](const std::string& text) {
                return std::find_if(cards.pack.cards.begin(), cards.pack.cards.end(),
                                    [&](const HouseCard& c) { return c.text == text; });
            };
            // Steps 0 and 1 edit, step 2 deletes and steps 3 to 5 only add. Program 0 thus touches
            // start cards 0, 1 and 2, program 1 touches 5, 6 and 7, and the two never change the
            // same card.
            if (step < 2) {
                const auto it = find("Start " + std::to_string(5 * p + step));
                if (it == cards.pack.cards.end()) return false;
                it->text = me + " edited " + std::to_string(step);
            } else if (step == 2) {
                const auto it = find("Start " + std::to_string(5 * p + 2));
                if (it == cards.pack.cards.end()) return false;
                cards.pack.cards.erase(it);
            } else {
                continue;
            }
            if (storeHouseCards(own, cards, why) == 0) return false;
        }
        return true;
    };
    for (int round = 0; round < 5; ++round) {
        dir.write(kHouseCardsFileName, houseCardsText(start.pack));  // each round from the ten cards
        // The pipe is a starting gate: nothing is written into it, and closing the last write end
        // lets both readers go at the same moment, which makes their stores overlap as much as
        // possible.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < 2; ++p)
            children.push_back(test::startChild([&, p] {
                // The child first closes its own copy of the write end. The read ends when no copy
                // is open any more, so a child that kept its own would wait for ever.
                char c;
                ::close(gate[1]);
                (void)!::read(gate[0], &c, 1);  // both go when the parent closes the gate
                return program(p);
            }));
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t child : children) ASSERT_EQ(test::waitForChild(child).code, 0);

        // A multiset, so a card stored twice by the merge fails as well as a lost one. Expected
        // are 4 untouched start cards, 12 new ones and 4 edited ones, 20 in all.
        std::multiset<std::string> expected;
        for (int i : {3, 4, 8, 9}) expected.insert("Start " + std::to_string(i));
        for (const char* me : {"A", "B"}) {
            for (int step = 0; step < 6; ++step) expected.insert(std::string(me) + " new " + std::to_string(step));
            for (int step = 0; step < 2; ++step) expected.insert(std::string(me) + " edited " + std::to_string(step));
        }
        std::multiset<std::string> found;
        // Looping over a member of the returned value is sound: the range holds a reference to it,
        // which keeps the whole temporary alive until the loop ends.
        for (const auto& c : loadHouseCards(storage).pack.cards) found.insert(c.text);
        ASSERT_EQ(found, expected) << "round " << round;
    }
}

// The mode is the one set last, and a program that did not set it keeps the other's.
TEST_F(HouseFile, TheModeIsTheOneSetLastAndCardsOfBothStay) {
    std::string error;
    // Both load before either stores, so they start from the same state and B's copy is out of
    // date by the time it stores.
    HouseCards a = loadHouseCards(storage);
    HouseCards b = loadHouseCards(storage);
    a.pack.mode = HouseMode::house;
    a.pack.cards.push_back(card(HouseKind::opdrachten, 0, "Van A"));
    ASSERT_NE(storeHouseCards(storage, a, error), 0) << error;
    b.pack.cards.push_back(card(HouseKind::opdrachten, 0, "Van B"));
    ASSERT_NE(storeHouseCards(storage, b, error), 0) << error;
    EXPECT_EQ(b.pack.mode, HouseMode::house) << "B set no mode: A's stays, and B plays with it";
    EXPECT_EQ(b.pack.cards.size(), 2u) << "B plays with A's card too";
    b.pack.mode = HouseMode::mixed;
    ASSERT_NE(storeHouseCards(storage, b, error), 0) << error;
    // A last stored before B's card was in the file, and it has not touched the mode since. Its
    // store may take away its own card, but must not count "Van B" as deleted or put the mode back
    // to house.
    a.pack.cards.erase(a.pack.cards.begin());
    ASSERT_NE(storeHouseCards(storage, a, error), 0) << error;
    const HousePack now = loadHouseCards(storage).pack;
    EXPECT_EQ(now.mode, HouseMode::mixed);
    ASSERT_EQ(now.cards.size(), 1u);
    EXPECT_EQ(now.cards[0].text, "Van B");

    // A merge that would pass the limit is refused whole, and the program's pack stays.
    HouseCards c = loadHouseCards(storage);
    // Counting from 1 adds one card fewer than the limit, and "Van B" makes the file exactly full.
    // Program c loaded before this, so its pack looks small and its one extra card meets the limit
    // only in the merge.
    for (std::size_t i = 1; i < kMaxHouseCards; ++i) a.pack.cards.push_back(card(HouseKind::drinken, 0, std::to_string(i)));
    ASSERT_NE(storeHouseCards(storage, a, error), 0) << error;
    c.pack.cards.push_back(card(HouseKind::drinken, 0, "one too many"));
    // Copied after the extra card was added: the refused card has to stay in the program's pack,
    // and nothing from the file may have been mixed in.
    const HousePack mine = c.pack;
    EXPECT_EQ(storeHouseCards(storage, c, error), 0);
    EXPECT_EQ(c.pack, mine);
}

// A damaged "kaarten.json" that is a link to a file elsewhere: the link stays, the file
// it leads to gets the fresh pack, and the damaged bytes are kept beside that file.
TEST_F(HouseFile, ADamagedFileBehindALinkKeepsTheLink) {
    std::filesystem::create_directory(dir.file("elsewhere"));
    const std::string target = dir.file("elsewhere/cards.json");
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything loads the file.
        std::ofstream(target) << "not json";
    }
    std::filesystem::create_symlink(target, dir.file(kHouseCardsFileName));
    const HouseCards cards = loadHouseCards(storage);
    EXPECT_FALSE(cards.notice.empty());
    // Writing a new file and renaming it over this name would replace the link itself, so the
    // store has to follow the link first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(kHouseCardsFileName))) << "the link was lost";
    std::string error;
    const auto fresh = parseHouseCards(readStoredFile(target).data, error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(*fresh, HousePack{});
    ASSERT_EQ(cards.setAsideAs.rfind(target + ".damaged-", 0), 0u) << cards.setAsideAs;
    EXPECT_EQ(readStoredFile(cards.setAsideAs).data, "not json");
}

TEST(HouseCardText, TheLimitsOfOneCard) {
    EXPECT_EQ(houseCardProblem(fullText(kMaxHouseCardBytes)), "");
    EXPECT_EQ(houseCardProblem("Ünïcødé ✓ 🍺 {naam}#{name}"), "");
    // The boundaries of what is refused: empty, one byte too long, and control characters up to
    // 1F, at 7F and from U+0080 to U+009F, which are C2 80 and C2 9F in UTF-8. FF occurs nowhere
    // in UTF-8, and E2 82 is a three-byte character without its last byte.
    for (const std::string bad : {std::string(), fullText(kMaxHouseCardBytes + 1), std::string("a\nb"),
                                  std::string("a\x1F"), std::string("\x7F"), std::string("\xC2\x80"),
                                  std::string("\xC2\x9F"), std::string("\xFF"), std::string("\xE2\x82")})
        EXPECT_NE(houseCardProblem(bad), "") << bad;
    EXPECT_EQ(houseCardProblem("\xC2\xA0"), "") << "U+00A0 is past the controls";
}

TEST(HouseMerge, AddsWhatIsNewWithoutDuplicatesOrRefusesWhole) {
    HousePack into;
    into.mode = HouseMode::house;
    into.cards = {card(HouseKind::drinken, 0, "A"), card(HouseKind::vragen, 1, "B")};
    HousePack from;
    from.mode = HouseMode::builtin;
    // Cards are the same when kind, language and text all agree. The first is already there, the
    // second differs in language, and the two C's count once, because a card just added is
    // compared too. That makes 2 new cards.
    from.cards = {card(HouseKind::drinken, 0, "A"), card(HouseKind::drinken, 1, "A"), card(HouseKind::vragen, 1, "C"),
                  card(HouseKind::vragen, 1, "C")};
    EXPECT_EQ(mergeHouseCards(into, from), 2);
    EXPECT_EQ(into.mode, HouseMode::house);
    EXPECT_EQ(into.cards.size(), 4u);
    EXPECT_EQ(mergeHouseCards(into, from), 0) << "a second merge adds nothing";

    HousePack full;
    // One place is left and `from` brings three cards that are new here. The merge must not fill
    // that place and then stop: it returns -1 and leaves the pack as it was.
    for (std::size_t i = 0; i + 1 < kMaxHouseCards; ++i) full.cards.push_back(card(HouseKind::drinken, 0, std::to_string(i)));
    const HousePack before = full;
    EXPECT_EQ(mergeHouseCards(full, from), -1);
    EXPECT_EQ(full, before);

    // The three new cards of `from` fill a pack three short of the limit exactly.
    HousePack nearlyFull;
    for (std::size_t i = 0; i + 3 < kMaxHouseCards; ++i)
        nearlyFull.cards.push_back(card(HouseKind::drinken, 0, std::to_string(i)));
    EXPECT_EQ(mergeHouseCards(nearlyFull, from), 3);
    EXPECT_EQ(nearlyFull.cards.size(), kMaxHouseCards);
}

TEST(HouseSim, HouseDrawsAreCountedApartAndCardsOutOfPlayChangeNoGame) {
    sim::SimOptions o;
    o.games = 24;
    o.players = 3;
    o.seed = 11;
    o.jobs = 2;
    o.language = 1;
    // The run without house cards is the yardstick for the next one, which uses the same options
    // and seed.
    const auto plain = sim::simulate(o);
    ASSERT_FALSE(plain.failure);

    // House cards only in English, in a Dutch game: every game as without them.
    HousePack english;
    english.mode = HouseMode::house;
    for (int k = 0; k < kHouseKindCount; ++k) english.cards.push_back(card(static_cast<HouseKind>(k), 2, "Cheers"));
    o.houseCards = houseCardsText(english);
    const auto same = sim::simulate(o);
    ASSERT_FALSE(same.failure);
    // Compares game by game and not by totals, so two differences cannot cancel out. It also needs
    // game i to come out the same whichever of the two jobs played it.
    for (std::size_t i = 0; i < plain.games.size(); ++i) {
        EXPECT_EQ(same.games[i].throws, plain.games[i].throws) << i;
        EXPECT_EQ(same.games[i].winner, plain.games[i].winner) << i;
        EXPECT_EQ(same.games[i].cards, plain.games[i].cards) << i;
        EXPECT_EQ(same.games[i].houseCards, std::vector<int>(std::size(kCardKinds), 0)) << i;
    }

    // Drink cards of the house only: every drink card is one, no other card is.
    HousePack drinks;
    drinks.mode = HouseMode::house;
    drinks.cards.push_back(card(HouseKind::drinken, 0, "Proost, {naam}!"));
    o.houseCards = houseCardsText(drinks);
    const auto outcome = sim::simulate(o);
    ASSERT_FALSE(outcome.failure);
    const auto report = sim::summarize(o, outcome);
    // Finds a card kind's place by its tally name. An unknown name gives the index just past the
    // end, so the names used below must be in kCardKinds.
    const auto row = [](std::string_view name) {
        std::size_t k = 0;
        while (k < std::size(kCardKinds) && kCardKinds[k].tallyName != name) ++k;
        return k;
    };
    // Checked first, because the equality after it would also hold if no drink card had been drawn
    // at all.
    EXPECT_GT(report.houseCards[row("drink")], 0);
    EXPECT_EQ(report.houseCards[row("drink")], report.cards[0][row("drink")]);
    EXPECT_EQ(report.houseCards[row("do-it")], 0);
    EXPECT_EQ(report.houseCards[row("question")], 0);
    EXPECT_EQ(report.houseCards[row("minigame")], 0);
    const std::string text = sim::textReport(report);
    EXPECT_NE(text.find("house  built-in"), std::string::npos) << text;
    EXPECT_EQ(sim::textReport(sim::summarize(sim::SimOptions{o.games, o.players}, plain)).find("house"),
              std::string::npos) << "without house cards the report is as it was";
}

}  // namespace
}  // namespace tk
