#include "screens/pause_menu.h"

#include "screens/question.h"
#include "screens/screen_parts.h"

#include "platform/numbers.h"
#include "platform/text_layout.h"
#include "platform/world.h"
#include "state/screen_names.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "platform/storage.h"

namespace tk {

namespace {

constexpr double kCentreX = 960;
constexpr double kPauseTitleY = 110;
constexpr double kPanelY = 600;
constexpr double kBackY = 380, kMenuY = 560, kSaveY = 740;
constexpr double kMessageDrop = 100;  // the save message stands this far under the button

// Saving can fail (a full disk, a folder that cannot be written); the pause menu says so
// in fixed words chosen by the language, as the toggles' on and off are.
const char* saveFailedText(double taal) { return nearlyEqual(taal, 1) ? "OPSLAAN MISLUKT" : "SAVE FAILED"; }

}  // namespace

void PauseController::draw(World& world, Canvas& canvas) {
    canvas.image("pause_panel", 0, kCentreX, kPanelY, 1, 1, 0, colors::white, 1);
    drawText(canvas, FontRole::screenTitle, world.state().text(TextKey::titelingamemenu), kCentreX, kPauseTitleY,
             HAlign::centre, VAlign::middle, colors::white);
}

void PauseController::onKeyRelease(World& world, Key key) {
    // While the question is open the back key is its cancel.
    if (key == Key::back && !world.first<Question>()) resumeGame(world);
}

// Ending the game loses it: the question asks first, and its Stop ends it.
void PauseMenuButton::act(World& world) { Question::ask(world, Asked::stopGame); }

std::string PauseMenuButton::caption(World& world) const { return world.state().text(TextKey::in_menu); }

void PauseBackButton::act(World& world) { resumeGame(world); }

std::string PauseBackButton::caption(World& world) const { return world.state().text(TextKey::in_terug); }

void SaveButton::act(World& world) {
    wacht = 1;
    settle(world);
}

void SaveButton::update(World& world) {
    if (wacht == 1) settle(world);
}

void SaveButton::settle(World& world) {
    // The saved game is the snapshot written on the way here; the flag may only say so
    // once that snapshot is kept safe, which a browser knows only a little later.
    const int ticket = world.pauseSnapshotTicket;
    const Persistence kept = ticket ? world.storage().outcome(ticket) : Persistence::failed;
    if (kept == Persistence::pending) return;
    wacht = 0;
    bool saved = kept == Persistence::persisted;
    if (saved) {
        SettingsFile file(world.dataDir(), &world.storage());
        file.writeNumber("pauze", "pauze", 1);
        saved = file.close();
    }
    tekst = saved ? 1 : 0;
    mislukt = saved ? 0 : 1;
    if (saved) setTimer(kLeaveTimer, kLeaveDelay);
}

void SaveButton::onTimer(World& world, int timer) {
    if (timer != kLeaveTimer) return;
    tekst = 0;
    world.goTo(screens::kMenu);
}

void SaveButton::draw(World& world, Canvas& canvas) {
    Button::draw(world, canvas);
    const auto& s = world.state();
    if (tekst == 1) drawPlatedMessage(canvas, s.text(TextKey::in_message), x, y + kMessageDrop, colors::darkGreen);
    else if (mislukt == 1) drawPlatedMessage(canvas, saveFailedText(s.taal), x, y + kMessageDrop, colors::red);
}

std::string SaveButton::caption(World& world) const { return world.state().text(TextKey::in_opslaan); }

void buildPauseMenu(World& world) {
    world.setBackground(0, "backdrop_menu1");
    world.create<PauseController>(0, 0);
    world.create<PauseBackButton>(kCentreX, kBackY);
    world.create<PauseMenuButton>(kCentreX, kMenuY);
    world.create<SaveButton>(kCentreX, kSaveY);
}

void definePauseMenuKinds(World& world) {
    world.defineKinds<PauseController, PauseMenuButton, PauseBackButton, SaveButton>();
}

}  // namespace tk
