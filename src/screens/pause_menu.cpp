#include "screens/pause_menu.h"

#include "screens/question.h"
#include "screens/screen_parts.h"

#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "text/catalog.h"
#include "storage/storage.h"

namespace tk {

namespace {

constexpr double kCentreX = 960;
constexpr double kPauseTitleY = 110;
constexpr double kPanelY = 600;
constexpr double kBackY = 330, kPlayersY = 490, kMenuY = 650, kSaveY = 810;
constexpr double kMessageDrop = 100;  // the save message stands this far under the button

// Saving can fail (a full disk, a folder that cannot be written); the pause menu says so
// in fixed words chosen by the language, as the toggles' on and off are.
const std::string& saveFailedText(double taal) { return catalogOr(taal, 2).saveFailed; }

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

// On the players screen Back returns to the pause menu, whose Back returns to the board.
void PauseBackButton::act(World& world) {
    if (world.screenName() == screens::kPlayers) world.goTo(screens::kPause);
    else resumeGame(world);
}

std::string PauseBackButton::caption(World& world) const { return world.state().text(TextKey::in_terug); }

void PlayersButton::act(World& world) { world.goTo(screens::kPlayers); }

std::string PlayersButton::caption(World& world) const { return catalogOr(world.state().taal, 2).playersButton; }

void SaveButton::act(World& world) {
    if (wacht != 0) return;  // this save is still under way
    // The main menu follows only once the flag of this release is known to be kept.
    setTimer(kLeaveTimer, 0);
    tekst = mislukt = 0;
    wacht = 1;
    gewacht = 0;
    settle(world);
}

void SaveButton::update(World& world) {
    if (wacht == 0) return;
    ++gewacht;
    settle(world);
}

// "Saved" is said only once both the snapshot written on the way here and the flag are
// kept where the platform keeps them. On the desktop both are on disk when their writes
// return; a browser answers a little later, or not at all.
void SaveButton::settle(World& world) {
    auto kept = [&](int ticket) { return ticket ? world.storage().outcome(ticket) : Persistence::failed; };
    if (wacht == 1) {
        const Persistence snapshot = kept(pauseSnapshotTicket(world));
        if (snapshot == Persistence::pending && gewacht < kKeepWait) return;
        if (snapshot != Persistence::persisted) {
            wacht = 0;
            mislukt = 1;
            return;
        }
        SettingsFile file(world.dataDir(), &world.storage());
        vorigevlag = file.readNumber("pauze", "pauze", 0);
        const bool owner = file.writeSavedGameFlag(1);
        vlag = file.close() && owner ? file.ticket() : 0;
        wacht = 2;
        gewacht = 0;
    }
    const Persistence flag = kept(vlag);
    if (flag == Persistence::pending && gewacht < kKeepWait) return;
    wacht = 0;
    if (flag != Persistence::persisted) return fail(world);
    tekst = 1;
    setTimer(kLeaveTimer, kLeaveDelay);
}

// The flag's write was not kept: the file gets back the flag it had, so neither this
// run nor the next one offers a saved game that was never said to be saved.
void SaveButton::fail(World& world) {
    mislukt = 1;
    SettingsFile file(world.dataDir(), &world.storage());
    if (file.writeSavedGameFlag(vorigevlag)) file.close();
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
    world.create<PlayersButton>(kCentreX, kPlayersY);
    world.create<PauseMenuButton>(kCentreX, kMenuY);
    world.create<SaveButton>(kCentreX, kSaveY);
}

void definePauseMenuKinds(World& world) {
    world.defineKinds<PauseController, PauseMenuButton, PauseBackButton, PlayersButton, SaveButton>();
}

}  // namespace tk
