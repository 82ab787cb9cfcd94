// The house-cards screen (cards written through the prompt, the mix, the list scrolled by
// drag) and house cards shared by link: the codec, refused links, and a pack merged
// without duplicates.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver.h"
#include "storage/share_codec.h"
#include "screens/house_cards_screen.h"
#include "screens/question.h"
#include "state/house_link.h"
#include "state/house_pack.h"
#include "text/language_tables.h"

namespace tk {
namespace {

HouseCard card(HouseKind kind, int taal, std::string text) { return {kind, taal, std::move(text)}; }

// One card of each kind, in Latin, Cyrillic and Arabic script, with both spellings of the
// placeholder and three different language values. A codec or file that damages multi-byte text or
// mixes up the fields cannot give this pack back unchanged.
HousePack threeScripts() {
    HousePack p;
    p.mode = HouseMode::mixed;
    p.cards = {card(HouseKind::opdrachten, 0, "{naam} doet de robotdans."),
               card(HouseKind::vragen, 2, "{name}, кто твой герой?"),
               card(HouseKind::drinken, 1, "يا {naam}، اشرب!")};
    return p;
}

// A game on the house-cards screen, with a clipboard that keeps what was put on it.
class HouseScreen : public ::testing::Test {
protected:
    // Writes the card file, builds a game on the folder and walks from the options to the
    // house-cards screen. The file must be there before the game is made. If both a pack and raw
    // text are given, the raw text wins, and an empty raw text counts as none. A second call in
    // one test overwrites the file and replaces the game.
    void start(const HousePack* pack = nullptr, const std::string& raw = "") {
        if (pack) dir.write(kHouseCardsFileName, houseCardsText(*pack));
        if (!raw.empty()) dir.write(kHouseCardsFileName, raw);
        Services s;
        s.dataDir = dir.str();
        // A fixed seed in place of the clock, so that runs are repeatable.
        s.clockSeed = [] { return 5; };
        s.copyText = [this](const std::string& text) {
            clipboard = text;
            return true;
        };
        game = std::make_unique<Game>(s);
        game->setFirstScreen(screens::kOptions);
        game->world.start();
        frames(2);
        tap("eigen_kaarten");
        // An ASSERT in a helper leaves the helper, not the test. After a failure here the test
        // body goes on, so the first message is the one to look at.
        ASSERT_EQ(game->world.screenName(), screens::kHouseCards);
    }
    void frames(int n) {
        // The first frame gets the queued input and the others get none, since the input is
        // emptied after each frame. A press is therefore not repeated when several frames are run.
        for (int i = 0; i < n; ++i) {
            game->frame(next);
            next = {};
        }
    }
    // Queues the event only; nothing happens until frames() runs.
    void at(PointerEvent::Type type, double x, double y) { next.pointer.push_back({type, x, y}); }
    // Press and release go in separate frames, both at the centre the object had before the press,
    // even if it moves or disappears in between. A negative index turns into a huge number in the
    // cast and is caught by the same check as one that is too high.
    void tap(const std::string& kind, int index = 0) {
        const auto list = game->world.ofKind(kind);
        ASSERT_LT(static_cast<std::size_t>(index), list.size()) << kind;
        const Point p = centreOf(list[static_cast<std::size_t>(index)]->shape());
        at(PointerEvent::Type::press, p.x, p.y);
        frames(1);
        at(PointerEvent::Type::release, p.x, p.y);
        frames(1);
    }
    // The prompt opened last, or null if there is none. The pointer leads into the world's own
    // list, so fetch it again after running frames.
    const OpenPrompt* prompt() const {
        const auto& open = game->world.prompts().openPrompts();
        return open.empty() ? nullptr : &open.back();
    }
    // Answers by the id of the open prompt. The answer takes effect in the frame that is run here,
    // so its result can be checked straight afterwards.
    void answer(bool accepted, const std::string& text) {
        ASSERT_NE(prompt(), nullptr);
        next.answers.push_back({prompt()->id, accepted, text});
        frames(1);
    }
    HousePack& pack() { return game->state.house.pack; }
    // Reads the file and not the game's memory, so a change that was made but not stored is
    // noticed. A file that cannot be parsed is reported as a failure and gives an empty pack, so
    // the caller can go on.
    HousePack stored() {
        std::string error;
        auto p = parseHouseCards(dir.read(kHouseCardsFileName), error);
        EXPECT_TRUE(p) << error;
        return p ? *p : HousePack{};
    }
    // Works only while the house-cards screen is open, because the pointer is used without a
    // check. The text returned by said() belongs to this controller and goes with it.
    HouseCardsController& controller() { return *game->world.first<HouseCardsController>(); }
    const Question* question() { return game->world.first<Question>(); }
    const std::string& said() { return controller().message; }
    std::string text(HouseText t) { return houseText(t, game->state.taal); }

    // Declared before the game, so that it is destroyed after it and the folder still exists while
    // the game is being taken down.
    test::TempDir dir;
    std::unique_ptr<Game> game;
    FrameInput next;
    std::string clipboard;
};

TEST_F(HouseScreen, CardsAreWrittenThroughThePromptAndStoredAtOnce) {
    start();
    tap("house_tab_vragen");
    tap("house_card_add");
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->caption, text(HouseText::promptNew));
    EXPECT_EQ(prompt()->insertText, "{naam}") << "the prompt offers the name placeholder";
    answer(true, "Wat zou {naam} nooit doen?");
    // The kind comes from the chosen tab, and a new card starts with language 0, which means any
    // language.
    EXPECT_EQ(stored().cards, (std::vector{card(HouseKind::vragen, 0, "Wat zou {naam} nooit doen?")}));

    // Too long, or with a control character: refused, said, and nothing stored.
    for (const std::string bad : {std::string(281, 'x'), std::string("tab\there")}) {
        tap("house_card_add");
        answer(true, bad);
        EXPECT_EQ(said(), text(HouseText::badText));
        // Counted in the file after each refusal: still the one card from before.
        EXPECT_EQ(stored().cards.size(), 1u);
    }
    // A cancelled or empty answer changes nothing.
    tap("house_card_add");
    answer(false, "Niet dit");
    tap("house_card_add");
    answer(true, "");
    EXPECT_EQ(stored().cards.size(), 1u);

    // A tap on the row edits it; the badge steps the language; the bin asks first.
    tap("house_card_row");
    EXPECT_EQ(prompt()->defaultText, "Wat zou {naam} nooit doen?");
    answer(true, "Wat zou {naam} wel doen?");
    // Each tap moves the language one step, so two taps take the card from 0 through 1 to 2.
    tap("house_card_taal");
    tap("house_card_taal");
    EXPECT_EQ(stored().cards, (std::vector{card(HouseKind::vragen, 2, "Wat zou {naam} wel doen?")}));
    tap("house_card_delete");
    ASSERT_NE(question(), nullptr) << "the bin asks with the question panel";
    EXPECT_EQ(question()->wat, static_cast<int>(Asked::deleteHouseCard));
    EXPECT_EQ(prompt(), nullptr) << "and no text field";
    tap("house_card_delete");  // hidden under the question: a second tap deletes nothing
    tap("bevestig_nee");
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(stored().cards.size(), 1u) << "no keeps the card";
    tap("house_card_delete");
    tap("bevestig_ja");
    EXPECT_TRUE(stored().cards.empty());

    // The mix acts on the press and is stored.
    tap("house_mode_house");
    EXPECT_EQ(stored().mode, HouseMode::house);
    // The frame shows which mode is chosen, 1 for the chosen button and 0 for another, so the
    // press has to update both buttons.
    EXPECT_EQ(game->world.ofKind("house_mode_house")[0]->frame, 1);
    EXPECT_EQ(game->world.ofKind("house_mode_mixed")[0]->frame, 0);
}

TEST_F(HouseScreen, BackKeyAndBackButtonReturnToTheOptions) {
    start();
    tap("terug_eigen_kaarten");
    EXPECT_EQ(game->world.screenName(), screens::kOptions);
    tap("eigen_kaarten");
    // Press and release get a frame each. The screen is checked after the release, so a key stroke
    // that went back twice, once per event, would be found out.
    next.keys.push_back({Key::back, true});
    frames(1);
    next.keys.push_back({Key::back, false});
    frames(1);
    EXPECT_EQ(game->world.screenName(), screens::kOptions);
}

TEST_F(HouseScreen, AFullPackScrollsByDragAndADragEditsNothing) {
    HousePack full;
    // The number in front makes each text unique. The longest, "499:" and 276 letters, is 280
    // bytes, one less than the length refused in the prompt test.
    for (std::size_t i = 0; i < kMaxHouseCards; ++i)
        full.cards.push_back(card(HouseKind::drinken, 0, std::to_string(i) + ":" + std::string(276, 'a')));
    start(&full);
    tap("house_tab_drinken");
    auto rows = [&] {
        std::vector<int> shown;
        // Keeps the card numbers of visible rows only, since row objects can exist without being
        // shown.
        for (auto* r : game->world.each<HouseCardRow>())
            if (r->visible) shown.push_back(r->card);
        return shown;
    };
    EXPECT_EQ(rows().front(), 0);
    // A drag of 750 layout pixels up: five rows further.
    at(PointerEvent::Type::press, 600, 860);
    frames(1);
    // Fifteen moves of 50 pixels, from 860 down to 110, make 750. At 150 pixels a row that is five
    // rows, so card 5 comes first. Small steps also test that the moves are added up.
    for (double y = 810; y >= 110; y -= 50) {
        at(PointerEvent::Type::move, 600, y);
        frames(1);
    }
    at(PointerEvent::Type::release, 600, 110);
    frames(1);
    EXPECT_EQ(controller().scroll, 750);
    EXPECT_EQ(rows().front(), 5);
    EXPECT_EQ(prompt(), nullptr) << "the release that ends a drag opens no card";
    // Far past the end, the list stops at its last card.
    for (int i = 0; i < 140; ++i) {
        at(PointerEvent::Type::press, 600, 880);
        frames(1);
        at(PointerEvent::Type::move, 600, 320);
        frames(1);
        at(PointerEvent::Type::release, 600, 320);
        frames(1);
    }
    // The 500 rows of 150 pixels make 75000, less the 600 pixels in view: 74400. Four rows fit, so
    // the last one shown is card 499.
    EXPECT_EQ(controller().scroll, 500 * 150 - 600);
    EXPECT_EQ(rows().back(), 499);
    // A tap edits the card under the finger.
    tap("house_card_row", 0);
    ASSERT_NE(prompt(), nullptr);
    // Compared by the card's number in the pack and not by its row. After scrolling the two
    // differ, and a mix-up would open the text of another card.
    EXPECT_EQ(prompt()->defaultText, full.cards[static_cast<std::size_t>(controller().editing)].text);
    EXPECT_EQ(controller().editing, rows().front());
    // Full: no card more.
    answer(false, "");
    tap("house_card_add");
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(said(), text(HouseText::full));
}

TEST_F(HouseScreen, ADamagedFileIsSaidOnceOnTheFirstVisit) {
    start(nullptr, "{\"format\": \"tapkeizer-cards\", \"version\": 9}");
    const std::string aside = game->state.house.setAsideAs;
    ASSERT_FALSE(aside.empty());
    // Looks for the file name alone, so the message is free to leave out the folder.
    EXPECT_NE(said().find(std::filesystem::path(aside).filename().string()), std::string::npos) << said();
    tap("terug_eigen_kaarten");
    // The second visit has to start with an empty message, although the game still runs on the
    // same state.
    tap("eigen_kaarten");
    EXPECT_EQ(said(), "");
}

// ---- Links ---------------------------------------------------------------------------------

TEST(ShareCodec, Base64urlAsTheStandardWritesIt) {
    // The last pair covers the two characters in which this alphabet differs from plain base64:
    // the bits of FB FF BF split into 62, 63, 62, 63, written as "-_-_". The others cover the
    // three possible remainders, written without padding.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "-_-_"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64urlEncode(bytes), text);
        EXPECT_EQ(base64urlDecode(text), bytes);
    }
    // Padding is not written, but it is accepted when reading.
    EXPECT_EQ(base64urlDecode("Zm8="), "fo");
    // Refused are the "+" and "/" of plain base64, white space, and lengths that leave one
    // character over: that character holds 6 bits, too few for a byte.
    for (const char* bad : {"Zm9v+", "Zm9v/", "Z", "Zm9vY", "Zm 9v", "Zm9v\n"}) EXPECT_FALSE(base64urlDecode(bad)) << bad;
}

TEST(HouseLink, APackGoesThroughAFragmentOrAWholeLinkWhole) {
    const HousePack pack = threeScripts();
    // Starts out as broken, so the check for none proves that the call sets it on success.
    LinkProblem problem = LinkProblem::broken;
    const std::string fragment = houseLinkFragment(pack, problem);
    ASSERT_EQ(problem, LinkProblem::none);
    ASSERT_EQ(fragment.rfind("#kaarten=", 0), 0u);
    std::string detail;
    // The forms people paste: the fragment alone, a whole link around it, and a copy with blanks
    // and a line end.
    for (const std::string& text : {fragment, "https://example.org/tapkeizer/" + fragment, " " + fragment + "\n"}) {
        const auto back = readHouseLink(text, problem, detail);
        ASSERT_TRUE(back) << detail;
        EXPECT_EQ(*back, pack);
    }
}

TEST(HouseLink, ABrokenOrOversizedLinkIsRefusedWithItsReason) {
    // Packs arbitrary text the way a link does, without the checks on a pack, so that well-packed
    // but unacceptable contents can be tried.
    const auto squeezed = [](const std::string& s) { return "#kaarten=" + base64urlEncode(*rawDeflate(s)); };
    LinkProblem problem = LinkProblem::none;
    const std::string good = houseLinkFragment(threeScripts(), problem);
    // Blanks compress to a tiny part of their size, so a short link can unpack to megabytes. The
    // expected reason in the table depends on whether the packed text itself fits in a link; if it
    // does, the refusal has to come while unpacking.
    const std::string bomb = squeezed(std::string(3u << 20, ' '));  // three megabytes of blanks
    struct Case {
        std::string text;
        LinkProblem problem;
    };
    // The reason is part of the contract: text without the marker is not a link, a length over the
    // limit is too large, and the rest is broken. The limit counts the marker too, which is why
    // its size is subtracted in the two boundary rows.
    const Case cases[] = {
        {"https://example.org/", LinkProblem::notALink},
        {"#kaarten=", LinkProblem::broken},
        {"#kaarten=!!!!", LinkProblem::broken},
        {good.substr(0, good.size() - 6), LinkProblem::broken},  // cut short
        {good + "AAAA", LinkProblem::broken},                     // something after the stream
        {squeezed("{\"format\": \"tapkeizer-snapshot\"}"), LinkProblem::broken},
        {squeezed(R"({"format": "tapkeizer-cards", "version": 1, "mode": "mixed", "cards": [{"kind": "vragen", "taal": 1, "text": ""}]})"),
         LinkProblem::broken},
        {"#kaarten=" + base64urlEncode("plain, not deflated"), LinkProblem::broken},
        {"#kaarten=" + std::string(kMaxHouseLinkBytes, 'A'), LinkProblem::tooLarge},
        // One byte over the limit is too large; at the limit it is read (and found broken).
        {"#kaarten=" + std::string(kMaxHouseLinkBytes - kHouseLinkMarker.size() + 1, 'A'), LinkProblem::tooLarge},
        {"#kaarten=" + std::string(kMaxHouseLinkBytes - kHouseLinkMarker.size(), 'A'), LinkProblem::broken},
        {bomb, bomb.size() > kMaxHouseLinkBytes ? LinkProblem::tooLarge : LinkProblem::broken},
    };
    for (const auto& c : cases) {
        std::string detail;
        EXPECT_FALSE(readHouseLink(c.text, problem, detail)) << c.text.substr(0, 80);
        EXPECT_EQ(problem, c.problem) << c.text.substr(0, 80) << ": " << detail;
    }
    // A pack too large for one link says so.
    HousePack large;
    Random rng(3);
    for (std::size_t i = 0; i < kMaxHouseCards; ++i) {
        std::string t;
        // Random letters, because repeated text would compress to almost nothing and fit after
        // all. A letter out of 26 carries about 4.7 bits, so 60 of them still need about 35 bytes
        // per card, before base64 adds a third.
        for (int j = 0; j < 60; ++j) t += static_cast<char>('a' + rng.intIn(0, 25));
        large.cards.push_back(card(HouseKind::drinken, 0, t));
    }
    EXPECT_EQ(houseLinkFragment(large, problem), "");
    EXPECT_EQ(problem, LinkProblem::tooLarge);
}

TEST_F(HouseScreen, SharingPutsTheFragmentOnTheClipboardAndAPastedOneMergesWithoutDuplicates) {
    const HousePack mine = threeScripts();
    start(&mine);
    tap("house_share");
    EXPECT_EQ(said(), text(HouseText::copied));
    std::string detail;
    LinkProblem problem = LinkProblem::broken;
    ASSERT_EQ(readHouseLink(clipboard, problem, detail), mine);

    // Another group's pack: one card in common, two new ones. The question that comes
    // is the question panel's, with yes and no and no text field.
    HousePack theirs;
    // The first card is also in the receiver's pack, so the question must speak of 2 cards and not
    // 3.
    theirs.cards = {mine.cards[0], card(HouseKind::drinken, 0, "Proost, {name}!"), card(HouseKind::vragen, 3, "Wer?")};
    const std::string link = "https://example.org/" + houseLinkFragment(theirs, problem);
    tap("house_import");
    answer(true, link);
    EXPECT_EQ(prompt(), nullptr);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->wat, static_cast<int>(Asked::importCards));
    EXPECT_EQ(question()->count, 2);
    tap("bevestig_nee");
    EXPECT_EQ(stored(), mine) << "no means nothing changes";
    EXPECT_EQ(said(), text(HouseText::nothingChanged));
    tap("house_import");
    answer(true, link);
    tap("bevestig_ja");
    HousePack expected = mine;
    // New cards go behind the existing ones in the order of the link, and the receiver's mode
    // stays mixed, as it was.
    expected.cards.push_back(theirs.cards[1]);
    expected.cards.push_back(theirs.cards[2]);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(said(), "2 eigen kaarten toegevoegd.");
    // The same link again brings nothing new.
    tap("house_import");
    answer(true, link);
    // With nothing new there is nothing to ask, so the message comes at once.
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(said(), text(HouseText::nothingNew));

    // Broken or too long: refused with its reason, nothing changed.
    for (const auto& [pasted, reason] : {std::pair{link.substr(0, link.size() - 10), HouseText::linkBroken},
                                         std::pair{"#kaarten=" + std::string(9000, 'A'), HouseText::linkTooLarge}}) {
        tap("house_import");
        answer(true, pasted);
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_EQ(said(), text(reason));
        EXPECT_EQ(stored(), expected);
    }
}

TEST_F(HouseScreen, APackGoesOutToAFileAndComesBackFromOne) {
    const HousePack mine = threeScripts();
    start(&mine);
    tap("house_export");
    ASSERT_NE(prompt(), nullptr);
    const std::string path = dir.file("uit.json");
    answer(true, path);
    std::string error;
    EXPECT_EQ(parseHouseCards(dir.read("uit.json"), error), mine);
    // Emptied, then read back from that file.
    pack().cards.clear();
    tap("house_import");
    // Quotes around the path are accepted, as some file managers and terminals add them when a
    // path is copied or dropped.
    answer(true, "'" + path + "'");
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->count, 3);
    tap("bevestig_ja");
    EXPECT_EQ(stored().cards, mine.cards);
    tap("house_import");
    answer(true, dir.file("er-is-niets.json"));
    EXPECT_EQ(said(), text(HouseText::fileUnreadable));
}

// The link carries the pack's mode; cards asked for from a game on the built-in cards
// alone are mixed in from then on, and a group that plays its own keeps its mix.
TEST_F(HouseScreen, ALinkCarriesTheModeAndYesPlaysTheNewCards) {
    for (const auto [receiver, after] : {std::pair{HouseMode::builtin, HouseMode::mixed},
                                         std::pair{HouseMode::house, HouseMode::house}}) {
        HousePack mine;
        mine.mode = receiver;
        // Runs twice on the same folder: the second turn writes over the cards stored by the first
        // and builds a new game on them.
        start(&mine);
        HousePack theirs = threeScripts();
        // The sender's mode is house in both turns, yet a receiver on built-in cards ends up with
        // mixed. The mode in the link is thus readable but not taken over.
        theirs.mode = HouseMode::house;
        LinkProblem problem = LinkProblem::broken;
        const std::string fragment = houseLinkFragment(theirs, problem);
        std::string detail;
        const auto read = readHouseLink(fragment, problem, detail);
        ASSERT_TRUE(read) << detail;
        EXPECT_EQ(read->mode, HouseMode::house) << "the link carries the mode";
        tap("house_import");
        answer(true, fragment);
        ASSERT_NE(question(), nullptr);
        tap("bevestig_ja");
        EXPECT_EQ(stored().mode, after);
        EXPECT_EQ(stored().cards, theirs.cards);
    }
}

TEST(HouseTexts, EveryTextInBothLanguages) {
    // kCount stands after the last text and is not one itself, so a text added before it is
    // checked here without a change to the test.
    for (int i = 0; i < static_cast<int>(HouseText::kCount); ++i)
        for (const double taal : {1.0, 2.0}) EXPECT_FALSE(houseText(static_cast<HouseText>(i), taal).empty()) << i;
    // The exact wording is held because the "%d" must survive translation: the number of cards is
    // filled in there.
    EXPECT_EQ(houseText(HouseText::confirmAdd, 1), "%d kaarten erbij — nu meespelen?");
    EXPECT_EQ(houseText(HouseText::confirmAdd, 2), "%d more cards — play them now?");
}

}  // namespace
}  // namespace tk
