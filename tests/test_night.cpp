// A night that is never lost: the house cards and the options in force stay the
// players' own when a game comes back from its snapshot.
#include <gtest/gtest.h>

#include <string>

#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "driver.h"
#include "state/house_pack.h"
#include "state/screen_names.h"
#include "state/shared_state.h"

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

}  // namespace
}  // namespace tk
