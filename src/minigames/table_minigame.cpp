/*
 * Turns the scores of a whole-table game into outcomes, books them and lists them on a panel. A
 * game can take its seats from tableOrder, rate them with bestAndWorst and pass one result per
 * seat to showTableResult. That fills a panel and hands it to the world, and the panel's onCreate
 * then merges the outcome bits into the shared state, writes the tallies and adds the back button.
 * Drawing changes nothing, so it can run every frame. The seat slate is separate: it draws
 * straight from the shared state and the scores it is given.
 */
#include "minigames/table_minigame.h"

#include <algorithm>
#include <cmath>

#include "cues/sound_cues.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

namespace {

constexpr Color kSipColour{94, 214, 106};    // a sip nearer the win: green
constexpr Color kCoinsColour{255, 96, 80};   // coins lost: red
constexpr Color kNoneColour{255, 244, 214};  // nothing: the cream of the names

// The panel's rows: the first one under the title band, one step apart, whatever the
// count of seats (six fit above the back button), between the laurels.
constexpr double kFirstRowRise = 172, kRowStep = 56;
// Offsets from the panel's x. A name runs from -330 to -40, the score is centred on 30 and the
// outcome runs from 110 to 400.
constexpr double kCapX = -366, kNameX = -330, kNameWidth = 290, kScoreX = 30, kOutcomeX = 110, kOutcomeWidth = 290;

}  // namespace

// Counts on from the first seat and wraps with the remainder: with 4 seats and first 3 the order
// is 3, 4, 1, 2. A first seat that is out of play falls back to 1.
std::vector<int> tableOrder(const SharedState& s) {
    const int seats = s.seatsInPlay();
    std::vector<int> order;
    int first = asSeat(s.minigamespeler);
    if (first < 1 || first > seats) first = 1;
    for (int i = 0; i < seats; ++i) order.push_back((first - 1 + i) % seats + 1);
    return order;
}

// Finds the two extremes in one pass and marks the seats in a second. Scores 3, 7, 3 and NaN give
// sip, coins, sip and 0; out keeps the positions of scores.
std::vector<int> bestAndWorst(const std::vector<double>& scores) {
    std::vector<int> out(scores.size(), 0);
    // The bounds start crossed, and a single number is enough to uncross them, so best > worst
    // afterwards means that every score was NaN or the list was empty.
    double best = INFINITY, worst = -INFINITY;
    for (double v : scores) {
        if (std::isnan(v)) continue;
        best = std::min(best, v);
        worst = std::max(worst, v);
    }
    if (best > worst) return out;  // no score at all
    const bool allEqual = nearlyEqual(best, worst);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (std::isnan(scores[i])) continue;
        // The best is tested first and the worst only in the else, so a seat never gets both bits
        // from one game.
        if (nearlyEqual(scores[i], best)) out[i] |= kResultSip;
        else if (!allEqual && nearlyEqual(scores[i], worst)) out[i] |= kResultCoins;
    }
    return out;
}

const TableGameTexts& tableTexts(const SharedState& s, int game) {
    const auto& all = catalogOr(s.taal, 1).tableGames;
    // A game number outside the list takes the nearest entry. The panel's spel goes through
    // fields, so it need not come from one of the constants.
    return all[static_cast<std::size_t>(std::clamp(game, 0, static_cast<int>(all.size()) - 1))];
}

const TableResultTexts& tableResultTexts(const SharedState& s) { return catalogOr(s.taal, 1).tableResult; }

void showTableResult(World& world, int game, const std::vector<TableSeatResult>& results) {
    auto panel = std::make_unique<TableResultPanel>();
    panel->kind = TableResultPanel::kKind;
    panel->spel = game;
    // The array starts at 0, which would be shown as a real score; -1 marks a seat without one.
    for (auto& v : panel->score) v = -1;
    for (const auto& r : results) {
        const int seat = asSeat(r.seat);
        if (!seat) continue;
        panel->uitslag[seat] = r.outcome;
        panel->score[seat] = r.score;
        panel->noot[seat] = static_cast<double>(r.note);
        panel->order.push_back(seat);
    }
    // Handed over last, because creation books from the fields filled above.
    world.adopt(std::move(panel), kResultPanelX, kResultPanelY);
}

void TableResultPanel::onCreate(World& world) {
    auto& s = world.state();
    if (order.empty()) order = tableOrder(s);  // made from the dump or a snapshot
    const std::string screen = world.screenName();
    for (int seat = 1; seat <= kSeats; ++seat) {
        int outcome = 0;
        // Only whole values from 1 to 3 are booked; anything else leaves the seat's waiting result
        // as it was.
        if (!wholeIn(uitslag[seat], 0, kResultSip | kResultCoins, outcome) || outcome == 0) continue;
        // A result left unbooked from before (a developer key) is kept, and this one added.
        int waiting = 0;
        wholeIn(s.uitslag[seat], 0, kResultSip | kResultCoins, waiting);
        // The bits are merged, not summed: a waiting 1 and a new 2 make 3, while the same outcome
        // twice stays one.
        s.uitslag[seat] = waiting | outcome;
    }
    // Unlike the booking above, the tallies also take the seats whose outcome is 0.
    for (int seat : order) {
        int outcome = 0;
        wholeIn(uitslag[seat], 0, kResultSip | kResultCoins, outcome);
        tallyMinigameResult(s.tally, seat, screen, (outcome & kResultSip) != 0, score[seat]);
        // A score of -1 means no pour was measured and must not enter the pour tally.
        if (spel == kPourGame && score[seat] >= 0) tallyPour(s.tally, seat, static_cast<int>(std::lround(score[seat])));
        if (spel == kBombGame) tallyBomb(s.tally, seat, nearlyEqual(noot[seat], static_cast<double>(SeatNote::held)));
    }
    world.cue(Cue::completed);
    world.create<BackToBoardButton>(x, kResultPanelLayout.buttonY);
}

void TableResultPanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    const auto& words = tableResultTexts(s);
    drawSelf(canvas);
    drawFittedTitle(canvas, FontRole::panelTitle, tableTexts(s, spel).title + " - " + words.title, x,
                    y - kResultPanelLayout.titleRise, 960, colors::white);
    // Without scores the outcome, with its note, takes the room of the score.
    const bool scored = std::any_of(order.begin(), order.end(), [&](int seat) { return asSeat(seat) && score[seat] >= 0; });
    const double nameWidth = scored ? kNameWidth : kNameWidth - 30;
    // Without scores the name narrows to 260, the outcome starts at -330 + 260 + 30 = -40 and is
    // 400 + 40 = 440 wide, so its right edge stays at 400.
    const double outcomeX = scored ? kOutcomeX : kNameX + nameWidth + 30;
    const double outcomeWidth = scored ? kOutcomeWidth : kOutcomeX + kOutcomeWidth - outcomeX;
    double rowY = y - kFirstRowRise;
    for (int seat : order) {
        // Skipped before rowY moves on, so such a seat leaves no empty row.
        if (!asSeat(seat)) continue;
        drawCap(canvas, s, seat, x + kCapX, rowY, 0.62, CapNumber::none);
        const FittedLine name = fitTitle(canvas, FontRole::playerName, s.player[seat], nameWidth);
        // The height is scaled by the fitted size, so a shrunken name still sits in the middle of
        // its row.
        const double h = canvas.lineHeight(FontRole::playerName) * name.size;
        canvas.textLine(FontRole::playerName, name.text, x + kNameX, rowY - h / 2, kNoneColour, 1, name.size);
        if (score[seat] >= 0)
            drawText(canvas, FontRole::playerName, formatNumber(std::round(score[seat])), x + kScoreX, rowY,
                     HAlign::centre, VAlign::middle, colors::white);
        int outcome = 0;
        wholeIn(uitslag[seat], 0, kResultSip | kResultCoins, outcome);
        std::string line = outcome == (kResultSip | kResultCoins) ? words.both
                           : outcome == kResultSip                ? words.sip
                           : outcome == kResultCoins              ? words.coins
                                                                  : words.none;
        // The clamp keeps a stored number within the four SeatNote values before the cast.
        const auto note = static_cast<SeatNote>(std::clamp(static_cast<int>(noot[seat]), 0, 3));
        if (note == SeatNote::early) line = words.early + " " + line;
        if (note == SeatNote::held) line = words.held + " " + line;
        if (note == SeatNote::passed) line = words.passed + " " + line;
        // With both bits set the coins decide the colour, though the words name both.
        const Color colour = (outcome & kResultCoins) ? kCoinsColour : (outcome & kResultSip) ? kSipColour : kNoneColour;
        const FittedLine fitted = fitTitle(canvas, FontRole::playerName, line, outcomeWidth);
        const double oh = canvas.lineHeight(FontRole::playerName) * fitted.size;
        canvas.textLine(FontRole::playerName, fitted.text, x + outcomeX, rowY - oh / 2, colour, 1, fitted.size);
        rowY += kRowStep;
    }
}

void TableResultPanel::fields(Archive& a) {
    a("spel", spel);
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("uitslag", seat), uitslag[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("score", seat), score[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) a(seatKey("noot", seat), noot[seat]);
}

void defineTableMinigameKinds(World& world) { world.defineKind<TableResultPanel>(); }

void drawSeatSlate(Canvas& canvas, const SharedState& s, const std::string& title, int marked, Color mark,
                   const SeatArray<double>* scores) {
    // Six rows have their middles at 426 to 906. The last frame ends at 946, inside the slate's
    // bottom edge of 962, so a larger step needs a taller slate.
    constexpr double kRowTop = 426, kRowStep = 96;
    constexpr Color kSlate{38, 44, 40}, kSlateRim{122, 74, 36}, kChalk{240, 236, 220};
    const Box& b = kSeatSlate;
    drawRoundedPlate(canvas, b, 24, 10, kSlate, kSlateRim);
    drawText(canvas, FontRole::panelTitle, title, (b.left + b.right) / 2, b.top + 50, HAlign::centre, VAlign::middle,
             kChalk);
    double rowY = kRowTop;
    for (int seat : tableOrder(s)) {
        // The frame is a filled plate, so it has to be drawn before the cap and the name it
        // surrounds.
        if (seat == marked)
            drawRoundedPlate(canvas, Box{b.left + 18, rowY - 40, b.right - 18, rowY + 40}, 20, 4, kSlate, mark);
        drawCap(canvas, s, seat, b.left + 70, rowY, 0.7, CapNumber::none);
        // Names start at 1300: with scores they end by 1630, clear of the score centred on 1730.
        const FittedLine name = fitTitle(canvas, FontRole::playerName, s.player[seat], scores ? 330 : 420);
        const double h = canvas.lineHeight(FontRole::playerName) * name.size;
        canvas.textLine(FontRole::playerName, name.text, b.left + 120, rowY - h / 2, kChalk, 1, name.size);
        if (scores) {
            const double score = (*scores)[static_cast<std::size_t>(seat)];
            drawText(canvas, FontRole::panelTitle, score >= 0 ? formatNumber(score) : "-", b.right - 70, rowY,
                     HAlign::centre, VAlign::middle, kChalk);
        }
        rowY += kRowStep;
    }
}

}  // namespace tk
