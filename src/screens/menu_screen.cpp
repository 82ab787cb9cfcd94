#include "screens/menu_screen.h"

#include <cstdio>

#include "draw/canvas.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "extras/buddy.h"
#include "extras/debug_tools.h"
#include "state/screen_names.h"
#include "state/saved_game_lease.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "state/startup.h"
#include "text/apply_language.h"
#include "text/catalog.h"
#include "text/language_tables.h"
#include "screens/question.h"
#include "screens/welcome_notice.h"

namespace tk {

namespace {
// The logo over the buttons: a wide new game button, then two rows of two; below them
// the buddy talks, clear of every button, and the cheat button lies in a corner.
constexpr double kLogoY = 170;
constexpr double kNewGameY = 420;
constexpr double kRowY[2] = {572, 724};  // 152 apart: every button's 144-pixel box is clear of the next
constexpr double kColumnX[2] = {640, 1280};
constexpr double kBuddyX = 1750, kBuddyY = 930, kBuddyScale = 0.8;
constexpr double kBubbleX = 1290, kBubbleY = 935;
// The cheat button's 144-pixel box fills the bottom left corner, far from every other
// button; the opener drawn in it stays small.
constexpr double kCheatX = 72, kCheatY = 1008;
// A message about the saved game stands under the buttons, left of the buddy's bubble,
// in as many lines as it needs.
constexpr double kMessageX = 500, kMessageY = 880, kMessageWrap = 860;
// The smaller new game beside continue: under the left column, clear of the buddy's bubble.
constexpr double kSavedNewGameX = 640, kSavedNewGameY = 880;

// A saved game that could not be loaded is said in fixed words chosen by the
// language, as the toggles' on and off are.
const std::string& notLoadedText(double taal) { return catalogOr(taal, 2).notLoaded; }
}  // namespace

void MenuController::onCreate(World& world) {
    variables(world.state(), world.dataDir(), &world.storage(), world.services().system);
    // The settings just read say whether the first start's notice was seen.
    placeWelcomeNotice(world);
}

void MenuController::update(World& world) { applyCurrentLanguage(world.state()); }

void MenuController::onKeyRelease(World& world, Key key) {
    // A developer key: straight to walk the line.
    if (key == Key::space) world.goTo(screens::kWalkTheLine);
}

void MenuController::draw(World&, Canvas& canvas) {
    canvas.image("logo", 0, 960, kLogoY, 1, 1, 0, colors::white, 1);
}

void NewGameButton::update(World& world) {
    if (!nearlyEqual(world.state().pauze, 1)) return;
    world.create<ContinueButton>(x, y);
    world.create<SavedNewGameButton>(kSavedNewGameX, kSavedNewGameY);
    world.remove(*this);
}

void NewGameButton::act(World& world) { world.goTo(screens::kSetup); }

void NewGameButton::draw(World& world, Canvas& canvas) {
    MenuButton::draw(world, canvas);
    if (mislukt == 1)
        drawPlatedMessage(canvas, notLoadedText(world.state().taal), kMessageX, kMessageY, colors::red, kMessageWrap);
}

void SavedNewGameButton::act(World& world) { Question::ask(world, Asked::newOverSaved); }

std::string SavedNewGameButton::caption(World& world) const {
    return tableText(TableText::newGameSmall, world.state().taal);
}

void ContinueButton::act(World& world) {
    // Continuing makes this program the saved game's owner, when no other running one is:
    // then the flag is cleared. Otherwise the game is played on as a copy, and stays saved.
    takeSavedGameLease(world.dataDir());
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeSavedGameFlag(0);
    file.close();
    // Without a snapshot that can be read the program stays on the main menu, which
    // shows the new game button again at its next entry.
    std::string error;
    const RestoreResult result = restoreSnapshot(world, error);
    if (result == RestoreResult::restored) {
        // The language stored now, not the one of the moment of the save.
        applyCurrentLanguage(world.state());
        return;
    }
    if (result == RestoreResult::refused)
        std::fprintf(stderr, "tapkeizer: the saved game cannot be continued: %s\n", error.c_str());
    // Nothing is left to continue: new game comes back at once, with the reason.
    world.state().pauze = 0;
    auto* fresh = world.create<NewGameButton>(x, y);
    fresh->mislukt = 1;
    for (auto* small : world.each<SavedNewGameButton>()) world.remove(*small);
    world.remove(*this);
}

void InfoButton::act(World& world) { world.goTo(screens::kInfo); }

void OptionsButton::act(World& world) { world.goTo(screens::kOptions); }

void AchievementsButton::act(World& world) { world.goTo(screens::kAchievements); }

void ExitButton::act(World& world) { world.quit(); }

void buildMenuScreen(World& world) {
    world.create<MenuController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<NewGameButton>(960, kNewGameY);
    world.create<InfoButton>(kColumnX[0], kRowY[0]);
    world.create<OptionsButton>(kColumnX[1], kRowY[0]);
    world.create<AchievementsButton>(kColumnX[0], kRowY[1]);
    world.create<ExitButton>(kColumnX[1], kRowY[1]);
    placeBuddy(world, kBuddyX, kBuddyY, kBubbleX, kBubbleY, kBuddyScale);
    world.create<CheatButton>(kCheatX, kCheatY);
}

void defineMenuKinds(World& world) {
    world.defineKinds<MenuController, BackdropPicker, NewGameButton, ContinueButton, SavedNewGameButton, InfoButton,
                      OptionsButton, AchievementsButton, ExitButton>();
}

}  // namespace tk
