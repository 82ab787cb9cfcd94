// A night that is never lost: the house cards and the options in force stay the
// players' own when a game comes back from its snapshot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "board/die.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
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
    EXPECT_EQ(d.world().keeping.failureShown, kKeepFailureFrames) << "the board says so";
    d.frames(Die::kThrowGuard);
    d.tap("dobbelsteen");
    d.frames(6);
    ASSERT_EQ(snapshots().size(), 3u) << "play goes on and is kept again";
    d.world().storage().settle(snapshots()[2], false);
    d.frames(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("could not be kept"), said.rfind("could not be kept")) << said;
    EXPECT_NE(said.find("could not be kept"), std::string::npos) << said;
    EXPECT_LT(d.world().keeping.failureShown, kKeepFailureFrames - 10) << "said once, not again";
    EXPECT_EQ(d.world().screenName(), screens::kBoard);
}

}  // namespace
}  // namespace tk
