#include "screens/menu_screen.h"

#include <cstdio>

#include "platform/canvas.h"
#include "platform/numbers.h"
#include "platform/world.h"
#include "screens/screen_names.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "state/startup.h"
#include "text/apply_language.h"

namespace tk {

namespace {
// The logo over the buttons: a wide new game button, then two rows of two.
constexpr double kLogoY = 200;
constexpr double kNewGameY = 470;
constexpr double kRowY[2] = {630, 790};
constexpr double kColumnX[2] = {640, 1280};
}  // namespace

void MenuController::onCreate(World& world) {
    variables(world.state(), world.dataDir(), &world.storage());
}

void MenuController::update(World& world) { applyCurrentLanguage(world.state()); }

void MenuController::draw(World&, Canvas& canvas) {
    canvas.image("logo", 0, 960, kLogoY, 1, 1, 0, colors::white, 1);
}

void NewGameButton::update(World& world) {
    if (!nearlyEqual(world.state().pauze, 1)) return;
    world.create<ContinueButton>(x, y);
    world.remove(*this);
}

void NewGameButton::act(World& world) { world.goTo(screens::kSetup); }

void ContinueButton::act(World& world) {
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber("pauze", "pauze", 0);
    file.close();
    // Without a snapshot that can be read the program stays on the main menu, which
    // shows the new game button again at its next entry.
    std::string error;
    if (restoreSnapshot(world, error) == RestoreResult::refused)
        std::fprintf(stderr, "tapkeizer: the saved game cannot be continued: %s\n", error.c_str());
}

void InfoButton::act(World& world) { world.goTo(screens::kInfo); }

void OptionsButton::act(World& world) { world.goTo(screens::kOptions); }

void ExitButton::act(World& world) { world.quit(); }

void buildMenuScreen(World& world) {
    world.create<MenuController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<NewGameButton>(960, kNewGameY);
    world.create<InfoButton>(kColumnX[0], kRowY[0]);
    world.create<OptionsButton>(kColumnX[1], kRowY[0]);
    world.create<AchievementsButton>(kColumnX[0], kRowY[1]);
    world.create<ExitButton>(kColumnX[1], kRowY[1]);
}

void defineMenuKinds(World& world) {
    world.defineKinds<MenuController, BackdropPicker, NewGameButton, ContinueButton, InfoButton, OptionsButton,
                      AchievementsButton, ExitButton>();
}

}  // namespace tk
