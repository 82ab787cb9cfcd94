/*
 * Watches the world from frame to frame and puts what changed into words for a screen reader.
 * observe compares the world with what the last call remembered (panel ids, glasses, coins, the
 * turn), the helpers queue sentences through say, and a queue that is not empty becomes said_ and
 * moves count_. On the board the order of the calls is the order of the words: the throw, what it
 * did to the seats, a card or win, then whose turn it is. It has to run after each frame, because
 * a throw is recognised only while the die's turn timer stands at its full delay.
 */
#include "game/narrator.h"

#include <cmath>

#include "board/board_controller.h"
#include "board/die.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "minigames/minigame_visit.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "text/catalog.h"
#include "text/language_tables.h"
#include "text/look_notes.h"

namespace tk {

namespace {

// A card's text as one line: its line breaks read as spaces, the player's name filled in.
std::string spokenText(std::string text, const std::string& name) {
    // The name goes in before the loop below, so a '#' or line break inside it becomes a space
    // too.
    text = fillIn(fillIn(text, "{naam}", name), "{name}", name);
    for (char& c : text)
        if (c == '#' || c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

void Narrator::say(std::string words) {
    // Without this an empty text would still add a space to the queue.
    if (words.empty()) return;
    if (!pending_.empty()) pending_ += ' ';
    pending_ += words;
}

std::string Narrator::screenLabel(World& world) const {
    const auto& s = world.state();
    const Catalog& c = catalogOr(s.taal, 1);
    const std::string& screen = world.screenName();
    if (screen == screens::kMenu) return "Tapkeizer: " + c.spokenMenu;
    if (screen == screens::kBoard) return c.spokenBoard;
    if (screen == screens::kSetup) return s.text(TextKey::settinggame);
    if (screen == screens::kOptions) return s.text(TextKey::titelsettings);
    if (screen == screens::kInfo) return s.text(TextKey::titelinfo);
    if (screen == screens::kPause) return s.text(TextKey::titelingamemenu);
    if (screen == screens::kWalkTheLine) return s.text(TextKey::titelminigame1);
    if (screen == screens::kWhereIsMyBeer) return s.text(TextKey::titelminigame2);
    // front() needs at least one entry; with an empty hall the label falls through to the game's
    // name below.
    if (screen == screens::kAchievements && !c.hall.empty()) return c.hall.front();
    if (screen == screens::kHouseCards) return c.house[0];
    return "Tapkeizer";
}

void Narrator::observe(World& world) {
    const std::string& screen = world.screenName();
    // Only the queue is emptied. said_ keeps the last words through quiet frames, and count_
    // stands still.
    pending_.clear();
    // Has to be worked out before screen_ takes the new name, or no screen would ever count as
    // entered.
    const bool entered = screen != screen_;
    screen_ = screen;
    // Runs on every screen, so that leaving a minigame sets resultId_ back to -1.
    sayResult(world);
    if (screen == screens::kBoard) sayBoard(world, entered);
    if (!pending_.empty()) {
        said_ = pending_;
        ++count_;
    }
}

void Narrator::sayResult(World& world) {
    // A minigame's result, on its own screen.
    const auto& s = world.state();
    const std::string& screen = world.screenName();
    const Element* result = nullptr;
    if (screen == screens::kWalkTheLine || screen == screens::kWhereIsMyBeer)
        result = world.first<ResultPanel>();
    // -1 stands for no panel. A result is spoken only in the frame where its id differs from the
    // remembered one.
    const int resultId = result ? result->id : -1;
    if (resultId != resultId_ && result) {
        for (const auto& row : kResultPanels)
            if (result->kind == row.kind)
                say(s.text(row.won ? TextKey::gewonnenminigame : TextKey::verlorenminigame) + " " +
                    spokenText(s.text(row.message), s.player[asSeat(s.minigamespeler)]));
    }
    resultId_ = resultId;
}

void Narrator::sayBoard(World& world, bool entered) {
    const auto& s = world.state();
    // A new board (a new game, a restored one) starts from what it shows.
    const auto* board = world.first<BoardController>();
    const int boardId = board ? board->id : -1;
    // boardId_ starts at -2 and no board is -1, so the first call comes in here either way.
    if (boardId != boardId_) {
        boardId_ = boardId;
        // Makes saySeats take the new board's glasses and coins silently instead of reading them
        // as gains and losses.
        known_ = false;
        turnSaid_ = false;
        // Forgotten ids let a card or win already open on a restored board be read out.
        cardId_ = winId_ = -1;
        throwFrame_ = -1;
    }
    const Die* die = world.first<Die>();
    const std::int64_t now = world.frameCount();

    // The throw: the die's turn timer set again in this frame.
    if (die && die->timerLeft(Die::kTurnTimer) == Die::kTurnDelay && throwFrame_ != now) {
        // Remembering the frame keeps a second look at the same frame from telling the throw
        // twice.
        throwFrame_ = now;
        const int thrower = s.turnSeat();
        const Catalog& words = catalogOr(s.taal, 1);
        if (thrower)
            say(fillIn(fillIn(words.spokenThrew, "{naam}", s.player[thrower]), "{n}", std::to_string(die->Roll)));
        // The prompt is due again after each throw, even when the turn stays with the same seat.
        turnSaid_ = false;
    }
    saySeats(world);
    const bool panel = sayPanels(world);

    // Whose turn it is, once the die waits for them.
    if (!nearlyEqual(s.beurt, beurt_) || entered) turnSaid_ = false;
    beurt_ = s.beurt;
    const int seat = s.turnSeat();
    // While any of these conditions fails turnSaid_ stays false, so the prompt is put off and not
    // lost: it comes once the panel is gone, the die is free and its timer has run out.
    if (!turnSaid_ && !panel && die && die->vast == 0 && seat && die->timerLeft(Die::kTurnTimer) <= 0) {
        say(rollPrompt(s.player[seat], s.taal));
        turnSaid_ = true;
    }
}

void Narrator::saySeats(World& world) {
    // What the square or the card's outcome did to each seat.
    const auto& s = world.state();
    if (known_) {
        for (int seat = 1; seat <= s.seatsInPlay(); ++seat) {
            // Now minus before: a glass going from 4 to 2 gives dg = -2, which is told as sips. A
            // rising glass is told only by the refill line below.
            const double dc = s.coins[seat] - coins_[seat], dg = s.glas[seat] - glas_[seat];
            std::string what;
            if (std::isfinite(dg) && dg < 0) what = sipsNote(dg, s.taal);
            if (std::isfinite(dc) && !nearlyEqual(dc, 0)) what += (what.empty() ? "" : ", ") + coinsNote(dc, s.taal);
            // From 2 to 5 counts as a refill. The small margin keeps a glass that was already 5
            // but for rounding from being told again.
            if (nearlyEqual(s.glas[seat], 5) && glas_[seat] < 5 - 1e-6) what += (what.empty() ? "" : ", ") + lookText(LookText::glassRefilled, s.taal);
            if (!what.empty()) say(s.player[seat] + ": " + what);
        }
    }
    // Every seat is stored, not just those in play, so a seat that joins later is compared with
    // its own last values.
    for (int seat = 1; seat <= kSeats; ++seat) {
        coins_[seat] = s.coins[seat];
        glas_[seat] = s.glas[seat];
    }
    known_ = true;
}

bool Narrator::sayPanels(World& world) {
    const auto& s = world.state();
    // A card opened: its title and its text.
    const Element* card = world.first<WordCardPanel>();
    if (!card) card = world.first<MinigamePanel>();
    const int cardId = card ? card->id : -1;
    if (cardId != cardId_ && card) {
        if (const auto* word = dynamic_cast<const WordCardPanel*>(card))
            say(s.text(word->row().title) + ": " + spokenText(word->text, word->plr));
        else
            say(s.text(TextKey::titelminigamekaart) + ": " + spokenText(s.text(TextKey::tekstminigamekaart), ""));
    }
    // Closing a card changes the id as well, to -1, so the turn prompt is repeated after it.
    if (cardId != cardId_) turnSaid_ = false;
    cardId_ = cardId;

    // The win.
    const auto* win = world.first<WinPanel>();
    const int winId = win ? win->id : -1;
    if (winId != winId_ && win) say(s.text(TextKey::gefeliciteerd) + " " + s.gewonnen + "! " + spokenText(s.text(TextKey::gewn), ""));
    // A new win panel starts with no note said, so its note is read even if the words equal the
    // last panel's.
    if (winId != winId_) pictureNote_.clear();
    winId_ = winId;
    // What became of the picture of the night, as the panel says it.
    if (win && win->pictureNote != pictureNote_) {
        pictureNote_ = win->pictureNote;
        say(pictureNote_);
    }
    return card || win;
}

}  // namespace tk
