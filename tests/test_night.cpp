// A night that is never lost: the house cards and the options in force stay the
// players' own when a game comes back from its snapshot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/die.h"
#include "board/pawn.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
#include "game/script_player.h"
#include "state/house_pack.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "state/snapshot.h"

namespace tk {
namespace {

using test::Driver;

// A pack of house cards only, one card of each kind in every language.
HousePack houseOnly(const std::string& word) {
    HousePack pack;
    pack.mode = HouseMode::house;
    for (int k = 0; k < kHouseKindCount; ++k) pack.cards.push_back({static_cast<HouseKind>(k), 0, word + " " + std::to_string(k)});
    return pack;
}

// A dare card opened on the board: whether its text is one of the house cards.
bool drawsAHouseCard(Driver& d) {
    openCardPanel(d.world(), CardPanelKind::doIt);
    d.frames(1);
    auto* panel = d.world().first<WordCardPanel>();
    if (!panel) return false;
    const bool house = panel->fromHouse;
    d.world().remove(*panel);
    for (auto* b : d.world().each<OutcomeButton>()) d.world().remove(*b);
    return house;
}

void newGame(Driver& d) {
    d.tap("speel_spel");
    d.tap("start");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    d.frames(3);
}

// The ways a board comes back from its snapshot, each followed by a card drawn: a pause
// and Back, the back key on the pause menu, and Save, a restart of the program and
// continue, with a card added to the file after the save.
TEST(KeptGame, HouseCardsStayInPlayAfterEveryReturnOfTheBoard) {
    Driver d(5);
    d.dir.write(kHouseCardsFileName, houseCardsText(houseOnly("eigen")));
    d.start(screens::kMenu);
    d.frames(1);
    newGame(d);
    ASSERT_TRUE(drawsAHouseCard(d)) << "straight on";

    d.tap("menu_ingame");
    ASSERT_EQ(d.world().screenName(), screens::kPause);
    d.tap("terug_knop");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(d.state().house.pack.mode, HouseMode::house);
    EXPECT_TRUE(drawsAHouseCard(d)) << "after a pause and Back";

    d.key(Key::back);
    d.key(Key::back);
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_TRUE(drawsAHouseCard(d)) << "after the back key on the pause menu";

    d.key(Key::back);
    d.tap("save_game");
    HousePack more = houseOnly("eigen");
    more.cards.push_back({HouseKind::opdrachten, 0, "erbij na het opslaan"});
    d.dir.write(kHouseCardsFileName, houseCardsText(more));
    d.restartProgram(screens::kMenu);
    d.frames(1);
    d.tap("doorgaan");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(d.state().house.pack, more) << "the cards of the file now, the one added since the save among them";
    EXPECT_TRUE(drawsAHouseCard(d)) << "after Save, a restart and continue";
}

// Sound, vibration and language set on the options screen after the save are those of
// the continued game.
TEST(KeptGame, ContinueKeepsTheOptionsInForce) {
    Driver d(6);
    d.start(screens::kMenu);
    d.frames(1);
    newGame(d);
    d.key(Key::back);
    d.tap("save_game");
    d.frames(31);
    ASSERT_EQ(d.world().screenName(), screens::kMenu);
    d.tap("opties");
    d.tap("sound_onoff");
    d.tap("vibratie_onoff");
    d.press("engels");
    d.frames(1);
    d.tap("terugnaarmenu");
    ASSERT_EQ(d.state().geluid, 2);
    d.restartProgram(screens::kMenu);
    d.frames(1);
    d.tap("doorgaan");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(d.state().geluid, 2) << "sound stays off";
    EXPECT_EQ(d.state().vibr, 2) << "vibration stays off";
    EXPECT_EQ(d.state().taal, 2);
    EXPECT_EQ(d.state().text(TextKey::in_opslaan), "SAVE GAME") << "the captions of the language stored now";
    EXPECT_FALSE(d.game->soundOn());
}

// The saved-game flag as "data.ini" holds it, and the kept snapshot's shared state.
bool flagSet(Driver& d) { return d.dir.read("data.ini").find("pauze = 1") != std::string::npos; }
nlohmann::json keptState(Driver& d) {
    const auto doc = nlohmann::json::parse(d.dir.read(kSnapshotFileName), nullptr, false);
    return doc.is_object() && doc.contains("state") ? doc["state"] : nlohmann::json();
}
bool keptHolds(Driver& d, const std::string& kind) {
    const auto doc = nlohmann::json::parse(d.dir.read(kSnapshotFileName), nullptr, false);
    if (!doc.is_object()) return false;
    for (const auto& e : doc["elements"])
        if (e["kind"] == kind) return true;
    return false;
}

// Each passing turn and each settled result is kept with the flag, so any restart offers
// the game as it stood; a win drops it.
TEST(KeptGame, TheGameIsKeptAtEveryTurnAndResultAndAWinDropsIt) {
    Driver d(7);
    d.start(screens::kMenu);
    d.frames(1);
    newGame(d);
    EXPECT_FALSE(flagSet(d));
    EXPECT_FALSE(std::filesystem::exists(d.dir.file(kSnapshotFileName))) << "nothing to keep before a turn";

    d.tap("dobbelsteen");
    d.frames(6);
    ASSERT_TRUE(flagSet(d)) << "the turn passed";
    EXPECT_EQ(keptState(d)["beurt"], d.state().beurt);

    // A card's outcome: the coins it gave are kept at once.
    openCardPanel(d.world(), CardPanelKind::doIt);
    d.frames(1);
    d.tap("opdrachtvoltooid");
    const int thrower = d.state().seatBefore();
    ASSERT_GT(thrower, 0);
    EXPECT_EQ(keptState(d)["coins" + std::to_string(thrower)], d.state().coins[thrower]);

    // A minigame's result booked on the board.
    d.state().minigamespeler = thrower;
    d.state().vermin = 1;
    d.frames(1);
    EXPECT_EQ(keptState(d)["coins" + std::to_string(thrower)], d.state().coins[thrower]);
    EXPECT_EQ(keptState(d)["vermin"], 0);

    const double beurt = d.state().beurt, coins = d.state().coins[thrower];
    d.restartProgram(screens::kMenu);
    d.frames(1);
    ASSERT_NE(d.world().firstOfKind("doorgaan"), nullptr) << "a restart offers the kept game";
    d.tap("doorgaan");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(d.state().beurt, beurt);
    EXPECT_EQ(d.state().coins[thrower], coins);

    d.tap("dobbelsteen");
    d.frames(6);
    EXPECT_TRUE(flagSet(d)) << "a continued game is kept again";
    d.state().glas[2] = 0;
    d.frames(1);
    ASSERT_NE(d.world().firstOfKind("win_panel"), nullptr);
    EXPECT_FALSE(flagSet(d)) << "a win drops the kept game";
    d.frames(10);
    EXPECT_FALSE(flagSet(d)) << "and nothing keeps it again";
    d.restartProgram(screens::kMenu);
    d.frames(1);
    EXPECT_NE(d.world().firstOfKind("speel_spel"), nullptr);
}

// A page hidden or a window closed keeps the game as it stands, an open card with it.
TEST(KeptGame, HidingThePageKeepsTheGameAsItStands) {
    Driver d(8);
    d.start(screens::kMenu);
    d.frames(1);
    newGame(d);
    openCardPanel(d.world(), CardPanelKind::question);
    d.frames(1);
    ASSERT_FALSE(keptHolds(d, "vragen_kaart"));
    keepGameNow(d.world());
    EXPECT_TRUE(keptHolds(d, "vragen_kaart"));
    EXPECT_TRUE(flagSet(d));
    d.restartProgram(screens::kMenu);
    d.frames(1);
    d.tap("doorgaan");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_NE(d.world().firstOfKind("vragen_kaart"), nullptr) << "the card is open again";

    // Away from the board (the main menu) there is nothing to keep.
    d.world().fullRestart();
    d.frames(1);
    const std::string kept = d.dir.read(kSnapshotFileName);
    keepGameNow(d.world());
    EXPECT_EQ(d.dir.read(kSnapshotFileName), kept);
}

// A browser keeps each write a little later: one automatic write is in flight at a time,
// the wishes meanwhile become one write of the game as it stands once it is kept, and
// the flag follows the kept snapshot. A write that fails is said once; play goes on.
TEST(KeptGame, OneWriteInFlightAndAFailureSaidOnce) {
    std::vector<std::pair<int, std::string>> told;
    Driver d(9, "", [&](int ticket, const std::string& file) { told.emplace_back(ticket, file); });
    d.start();
    d.clearRing();  // throws that open no card
    auto snapshots = [&] {
        std::vector<int> t;
        for (const auto& [ticket, file] : told)
            if (file == kSnapshotFileName) t.push_back(ticket);
        return t;
    };
    d.tap("dobbelsteen");
    d.frames(6);
    ASSERT_EQ(snapshots().size(), 1u);
    const int first = snapshots()[0];
    EXPECT_FALSE(flagSet(d)) << "the flag waits for the snapshot to be kept";
    d.frames(Die::kThrowGuard);
    d.tap("dobbelsteen");
    d.frames(6);
    EXPECT_EQ(snapshots().size(), 1u) << "no second write while the first is in flight";

    d.world().storage().settle(first, true);
    d.frames(1);
    ASSERT_EQ(snapshots().size(), 2u) << "the wish that waited is written now";
    EXPECT_TRUE(flagSet(d));
    EXPECT_EQ(keptState(d)["beurt"], d.state().beurt) << "the game as it stands, not as it stood";
    d.frames(3);
    EXPECT_EQ(snapshots().size(), 2u) << "an unchanged game is not written again";

    testing::internal::CaptureStderr();
    d.world().storage().settle(snapshots()[1], false);
    d.frames(1);
    EXPECT_EQ(gameKeeping(d.world()).failureShown, kKeepFailureFrames) << "the board says so";
    d.frames(Die::kThrowGuard);
    d.tap("dobbelsteen");
    d.frames(6);
    ASSERT_EQ(snapshots().size(), 3u) << "play goes on and is kept again";
    d.world().storage().settle(snapshots()[2], false);
    d.frames(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("could not be kept"), said.rfind("could not be kept")) << said;
    EXPECT_NE(said.find("could not be kept"), std::string::npos) << said;
    EXPECT_LT(gameKeeping(d.world()).failureShown, kKeepFailureFrames - 10) << "said once, not again";
    EXPECT_EQ(d.world().screenName(), screens::kBoard);
}

// The game's shared state as a snapshot holds it, for comparing two moments.
nlohmann::json stateOf(Driver& d) { return nlohmann::json::parse(snapshotText(d.world()))["state"]; }
// The elements without their timers and the die's guard, which count on every frame.
nlohmann::json elementsOf(Driver& d) {
    auto list = nlohmann::json::parse(snapshotText(d.world()))["elements"];
    for (auto& e : list) {
        for (const char* t : {"timer0", "timer1", "timer2", "timer3"}) e.erase(t);
        e["fields"].erase("guard");
    }
    return list;
}

// A thumb on the wrong outcome: the undo button brings back the moment before it, the
// card open again with its text, the coins, the glass, the turn still to pass and the
// tallies; once, and only for five seconds, and the next throw takes it away.
TEST(Undo, TheMomentBeforeAnOutcomeComesBackOnce) {
    struct Case {
        CardPanelKind card;
        const char* button;
    };
    for (const Case c : {Case{CardPanelKind::doIt, "opdrachtverknald"}, Case{CardPanelKind::question, "opdrachtvoltooid"},
                         Case{CardPanelKind::drink, "opdrachtverknald"}}) {
        Driver d(11);
        d.start();
        d.clearRing();
        d.tap("dobbelsteen");  // the turn passes in five frames
        openCardPanel(d.world(), c.card);
        d.frames(1);
        d.press(c.button);
        d.frames(1);
        // The moment before the outcome, which comes in the release's frame.
        const auto state = stateOf(d);
        auto elements = elementsOf(d);
        for (auto& e : elements)
            if (e["kind"] == c.button) e["frame"] = 0.0;  // it lets go as it acts
        const int turnLeft = d.first<Die>()->timerLeft(Die::kTurnTimer) - 1;
        ASSERT_GT(turnLeft, 1) << "the turn is still to pass";
        d.release(c.button);
        d.frames(1);
        ASSERT_EQ(d.world().firstOfKind(c.button), nullptr) << "the card closed";
        ASSERT_NE(d.world().firstOfKind(UndoButton::kKind), nullptr);
        EXPECT_NE(stateOf(d), state);
        d.tap(UndoButton::kKind);
        EXPECT_EQ(stateOf(d), state) << "the shared state of the moment before, tallies and turn";
        EXPECT_EQ(elementsOf(d), elements) << "the card open again, its text and buttons: "
                                           << nlohmann::json::diff(elements, elementsOf(d)).dump();
        EXPECT_EQ(d.world().firstOfKind(UndoButton::kKind), nullptr) << "once";
        EXPECT_EQ(d.first<Die>()->timerLeft(Die::kTurnTimer), turnLeft) << "the turn's timer goes on from there";
        const double beurt = d.state().beurt;
        d.frames(turnLeft);
        EXPECT_EQ(d.state().beurt, beurt == 3 ? 1 : beurt + 1) << "the turn passes once";
        d.frames(Die::kThrowGuard);
        // Closed again, the other way: the undo shows for 150 frames, then goes.
        d.tap(c.button);
        ASSERT_NE(d.world().firstOfKind(UndoButton::kKind), nullptr);
        d.frames(UndoButton::kShowFrames - 1);
        EXPECT_NE(d.world().firstOfKind(UndoButton::kKind), nullptr);
        d.frames(1);
        EXPECT_EQ(d.world().firstOfKind(UndoButton::kKind), nullptr) << "five seconds";
    }
    // A throw takes it away: nothing but the outcome can be undone.
    Driver d(12);
    d.start();
    d.clearRing();
    d.frames(12);
    openCardPanel(d.world(), CardPanelKind::doIt);
    d.frames(1);
    d.tap("opdrachtvoltooid");
    ASSERT_NE(d.world().firstOfKind(UndoButton::kKind), nullptr);
    d.tap("dobbelsteen");
    EXPECT_EQ(d.world().firstOfKind(UndoButton::kKind), nullptr);
}

// The undo button is an element like any other: in the dump, in the snapshot (a pause
// and Back keep it with its moment and its time) and in scripts.
TEST(Undo, APauseKeepsTheButtonAndItsMoment) {
    Driver d(13);
    d.start();
    d.clearRing();
    d.frames(12);
    openCardPanel(d.world(), CardPanelKind::question);
    d.frames(1);
    const auto state = stateOf(d);
    d.tap("opdrachtverknald");
    const auto dump = nlohmann::json::parse(dumpGame(*d.game));
    bool dumped = false;
    for (const auto& e : dump["elements"]) dumped = dumped || (e["kind"] == "ongedaan" && e["fields"]["vorige"].is_string());
    EXPECT_TRUE(dumped);
    d.key(Key::back);
    d.frames(200);
    d.key(Key::back);
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    ASSERT_NE(d.world().firstOfKind(UndoButton::kKind), nullptr) << "its time rested with the board";
    d.tap(UndoButton::kKind);
    EXPECT_EQ(stateOf(d), state);
    EXPECT_NE(d.world().firstOfKind("vragen_kaart"), nullptr);
}

// The latest open prompt, answered with text in the next frame.
void answerPrompt(Driver& d, const std::string& text) {
    const auto& open = d.world().prompts().openPrompts();
    ASSERT_FALSE(open.empty()) << "a prompt is open";
    d.answer(open.back().id, true, text);
    d.frames(1);
}

std::vector<std::string> seatNames(Driver& d) {
    std::vector<std::string> out;
    for (int seat = 1; seat <= d.state().seatsInPlay(); ++seat) out.push_back(d.state().player[seat]);
    return out;
}

// Players come and go from the pause menu: a newcomer after the last seat with two
// coins, a full glass and a colour of their own; a leaver asked about first, the seats
// after closing up with all they hold and the turn passing on from the leaver's; a new
// name; never below two or above six; Back twice returns to the board with it all in
// force, its pawns and panel following.
TEST(Players, ComeAndGoFromThePauseMenu) {
    Driver d(21, "[player]\nplayer1 = Anna\nplayer2 = Bart\nplayer3 = Cas\n[settings]\naantalspelers = 2\n");
    d.start();
    d.clearRing();
    auto& s = d.state();
    s.coins = {0, 1, 4, 3, 2, 2, 2};
    s.glas = {5, 5, 3, 2, 5, 5, 5};
    s.beurt = 2;
    d.key(Key::back);
    d.tap("spelers_knop");
    ASSERT_EQ(d.world().screenName(), screens::kPlayers);
    EXPECT_EQ(d.world().ofKind("speler_weg").size(), 3u);

    d.tap("speler_erbij");
    answerPrompt(d, "Dirk");
    ASSERT_EQ(seatNames(d), (std::vector<std::string>{"Anna", "Bart", "Cas", "Dirk"}));
    EXPECT_EQ(s.coins[4], 2);
    EXPECT_EQ(s.glas[4], 5);
    for (int seat = 1; seat <= 3; ++seat) EXPECT_NE(s.kleur[4], s.kleur[seat]) << "a colour no other seat holds";
    EXPECT_EQ(d.world().ofKind("speler_weg").size(), 4u);

    d.tap("speler_weg", 1);  // Bart
    ASSERT_NE(d.world().firstOfKind("bevestig_nee"), nullptr) << "asks first";
    d.tap("bevestig_nee");
    EXPECT_EQ(seatNames(d).size(), 4u);
    d.tap("speler_weg", 1);
    d.tap("bevestig_ja");
    ASSERT_EQ(seatNames(d), (std::vector<std::string>{"Anna", "Cas", "Dirk"}));
    EXPECT_EQ(s.coins[2], 3) << "Cas keeps his coins";
    EXPECT_EQ(s.glas[2], 2) << "and his glass";
    EXPECT_EQ(s.beurt, 2) << "the leaver's turn passes on to Cas";

    d.tap("speler_naam", 0);
    answerPrompt(d, "Annie");
    EXPECT_EQ(s.player[1], "Annie");

    d.tap("terug_knop");
    ASSERT_EQ(d.world().screenName(), screens::kPause);
    d.tap("terug_knop");
    ASSERT_EQ(d.world().screenName(), screens::kBoard);
    EXPECT_EQ(seatNames(d), (std::vector<std::string>{"Annie", "Cas", "Dirk"})) << "the snapshot was written anew";
    EXPECT_EQ(s.coins[2], 3);
    std::vector<int> pawns;
    for (auto* e : d.world().ofKind("pion")) pawns.push_back(dynamic_cast<Pawn*>(e)->seat);
    std::sort(pawns.begin(), pawns.end());
    EXPECT_EQ(pawns, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(d.world().firstOfKind("coin_player3"), nullptr);
    EXPECT_EQ(d.world().firstOfKind("coin_player4"), nullptr);
    // Play goes on among the three.
    for (int turn = 0; turn < 4; ++turn) {
        d.tap("dobbelsteen");
        d.frames(Die::kThrowGuard + 2);
    }
    EXPECT_EQ(s.beurt, 3) << "Cas, Dirk, Annie, Cas, then Dirk";

    // Never below two, never above six.
    d.key(Key::back);
    d.tap("spelers_knop");
    d.tap("speler_weg", 0);
    d.tap("bevestig_ja");
    EXPECT_EQ(seatNames(d).size(), 2u);
    EXPECT_TRUE(d.world().ofKind("speler_weg").empty()) << "two are the fewest";
    for (const char* name : {"E", "F", "G", "H"}) {
        d.tap("speler_erbij");
        answerPrompt(d, name);
    }
    EXPECT_EQ(seatNames(d).size(), 6u);
    EXPECT_EQ(d.world().firstOfKind("speler_erbij"), nullptr) << "six are the most";
    std::set<double> colours;
    for (int seat = 1; seat <= 6; ++seat) colours.insert(s.kleur[seat]);
    EXPECT_EQ(colours.size(), 6u);
}

}  // namespace
}  // namespace tk
