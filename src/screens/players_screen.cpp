/*
 * Lets players join, leave or be renamed while their game rests. The controller opens a name
 * prompt or a question, and the answer comes back to it later through onPromptAnswer or answered.
 * From there playerJoins, playerLeaves or renamePlayer changes the shared state first, then the
 * kept board where seats move, and last writes the snapshot anew. When a change succeeds the
 * screen is rebuilt, because its rows are created for the seats then in play.
 */
#include "screens/players_screen.h"

#include <cstdio>

#include "board/seat_changes.h"
#include "look/seat_look.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "screens/pause_menu.h"
#include "screens/question.h"
#include "state/screen_names.h"
#include "state/seats.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

namespace {

constexpr double kAddX = 620, kBackX = 1300, kButtonsY = 900;

const Catalog& texts(World& world) { return catalogOr(world.state().taal, 2); }

// The board rests while this screen shows; the change is written into its snapshot,
// which the pause menu's Back brings back.
void keepChange(World& world, Screen& board) {
    std::string error;
    // The ticket is stored even when it is 0, the sign of a failed write, so the pause menu's Save
    // finds that failure instead of an older ticket that succeeded.
    setPauseSnapshotTicket(world, writeSnapshotText(world, restingSnapshotText(world, board), error));
    if (!pauseSnapshotTicket(world)) std::fprintf(stderr, "tapkeizer: the change of players was not saved: %s\n", error.c_str());
}

// Null when no board is kept; the three changes then return false and touch nothing.
Screen* restingBoard(World& world) { return world.keptScreen(screens::kBoard); }

}  // namespace

bool playerJoins(World& world, const std::string& name) {
    Screen* board = restingBoard(world);
    auto& s = world.state();
    // addSeat stands last because it already changes the state, so the other tests must have
    // passed by then. Afterwards seatsInPlay counts the newcomer: with three players, joinBoard is
    // given 4.
    if (!board || name.empty() || !addSeat(s, name)) return false;
    joinBoard(world, *board, s.seatsInPlay());
    keepChange(world, *board);
    return true;
}

bool playerLeaves(World& world, int seat) {
    Screen* board = restingBoard(world);
    auto& s = world.state();
    // Taken before closeUpSeat lowers the count: when seat 2 of 4 leaves, leaveBoard is told 2 and
    // 4.
    const int before = s.seatsInPlay();
    if (!board || !closeUpSeat(s, seat)) return false;
    leaveBoard(*board, seat, before);
    keepChange(world, *board);
    return true;
}

bool renamePlayer(World& world, int seat, const std::string& name) {
    Screen* board = restingBoard(world);
    auto& s = world.state();
    // The range test keeps the write below within the seats in play, which count from 1.
    if (!board || name.empty() || seat < 1 || seat > s.seatsInPlay()) return false;
    s.player[seat] = name;
    keepChange(world, *board);
    return true;
}

void PlayersController::draw(World& world, Canvas& canvas) {
    drawText(canvas, FontRole::screenTitle, texts(world).playersTitle, 960, kTitleY, HAlign::centre, VAlign::middle,
             colors::white);
    const auto& s = world.state();
    for (int seat = 1; seat <= s.seatsInPlay(); ++seat) drawCap(canvas, s, seat, kCapX, rowY(seat), 0.9);
}

void PlayersController::onKeyRelease(World& world, Key key) {
    if (key == Key::back && !world.first<Question>()) world.goTo(screens::kPause);
}

void PlayersController::ask(World& world, int what, int seat) {
    if (prompt != 0) return;  // one question at a time
    wat = what;
    stoel = seat;
    // A newcomer is announced by the next seat number, 4 when three play; a rename shows its own
    // seat and offers the present name to edit.
    const int shown = what == 1 ? world.state().seatsInPlay() + 1 : seat;
    prompt = world.prompt(fillIn(texts(world).namePrompt, "{seat}", std::to_string(shown)),
                          what == 2 ? world.state().player[seat] : "");
}

void PlayersController::onPromptAnswer(World& world, const PromptAnswer& answer) {
    if (prompt == 0 || answer.id != prompt) return;
    // Cleared before the answer is judged, so that a cancelled or empty one also lets ask open the
    // next prompt.
    prompt = 0;
    if (!answer.accepted || answer.text.empty()) return;
    const bool changed = wat == 1 ? playerJoins(world, answer.text) : renamePlayer(world, stoel, answer.text);
    if (changed) world.rebuildCurrentScreen();
}

void PlayerNameRow::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const auto& s = world.state();
    const std::string name = fitLine(canvas, FontRole::playerName, s.player[seat], 440);
    drawText(canvas, FontRole::playerName, name, x, y, HAlign::centre, VAlign::middle, colors::white);
}

void PlayerNameRow::act(World& world) {
    if (auto* c = world.first<PlayersController>()) c->ask(world, 2, seat);
}

bool PlayersController::asks(Asked what) const { return what == Asked::removePlayer; }

QuestionWords PlayersController::questionWords(World& world, const Question& question) const {
    const auto& s = world.state();
    const Catalog& c = catalogOr(s.taal, 2);
    const int seat = question.stoel;
    const std::string name = seat >= 1 && seat <= kSeats ? s.player[seat] : std::string();
    return {c.playersTitle, fillIn(c.playerLeaves, "{naam}", name), c.playerLeavesYes, tableText(TableText::cancel, s.taal)};
}

void PlayersController::answered(World& world, Asked, int seat, bool yes) {
    if (yes && playerLeaves(world, seat)) world.rebuildCurrentScreen();
}

void RemovePlayerButton::act(World& world) {
    if (world.state().seatsInPlay() <= 2) return;
    Question::ask(world, Asked::removePlayer);
    // Question::ask takes no seat, so the number is put on the open question; answered gets it
    // back from there.
    if (auto* q = world.first<Question>()) q->stoel = seat;
}

void AddPlayerButton::act(World& world) {
    if (auto* c = world.first<PlayersController>()) c->ask(world, 1, 0);
}

std::string AddPlayerButton::caption(World& world) const { return catalogOr(world.state().taal, 2).playerAdd; }

void buildPlayersScreen(World& world) {
    world.setBackground(0, "backdrop_menu1");
    world.create<PlayersController>(0, 0);
    const auto& s = world.state();
    const int seats = s.seatsInPlay();
    for (int seat = 1; seat <= seats; ++seat) {
        world.create<PlayerNameRow>(PlayersController::kNameX, PlayersController::rowY(seat))->seat = seat;
        // Below two players there is no game: the buttons stand only where one may go.
        if (seats > 2)
            world.create<RemovePlayerButton>(PlayersController::kRemoveX, PlayersController::rowY(seat))->seat = seat;
    }
    // With two players there is only the add button, with three to five both kinds, and with all
    // six only the remove buttons.
    if (seats >= 2 && seats < kSeats) world.create<AddPlayerButton>(kAddX, kButtonsY);
    world.create<PauseBackButton>(kBackX, kButtonsY);
}

void definePlayersKinds(World& world) {
    // PauseBackButton is used on this screen too, but definePauseMenuKinds defines it.
    world.defineKinds<PlayersController, PlayerNameRow, RemovePlayerButton, AddPlayerButton>();
}

}  // namespace tk
