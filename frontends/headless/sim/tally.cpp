/*
 * Builds one game's result by watching it from outside, once per frame. begin() clears the counts,
 * sizes the card tables and notes the starting glasses, so it has to run before the first
 * afterFrame(). Each afterFrame() compares the game with what was remembered from the frame before
 * (glasses, panel ids, the minigame on screen) and counts only what changed. result() copies the
 * counts so far and adds the modelled playing time. The coin curve is a separate object that the
 * caller owns and that can gather many games.
 */
#include "sim/tally.h"

#include <cstring>

#include "board/die.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "minigames/minigame_visit.h"
#include "minigames/table_minigame.h"
#include "engine/numbers.h"
#include "game/game.h"
#include "state/screen_names.h"
#include "text/catalog.h"
#include "sim/invariants.h"

namespace tk::sim {

void CoinCurve::add(int throwIndex, const SharedState& s, int players) {
    if (throwIndex < 0 || throwIndex >= kMaxThrows) return;
    const auto at = static_cast<std::size_t>(throwIndex);
    // Both vectors grow together, so they always have the same length. A first call for throw 3
    // makes rows 0 to 3, with the skipped ones left at zero games.
    if (sums.size() <= at) {
        sums.resize(at + 1, SeatArray<std::int64_t>{});
        games.resize(at + 1, 0);
    }
    // The cast drops a fraction of a coin, which keeps the sums whole.
    for (int seat = 1; seat <= players; ++seat) sums[at][seat] += static_cast<std::int64_t>(s.coins[seat]);
    ++games[at];
}

// The longer curve sets the length: 3 rows merged with 5 give 5, and the last two hold only what
// the other curve had.
void CoinCurve::merge(const CoinCurve& other) {
    if (sums.size() < other.sums.size()) {
        sums.resize(other.sums.size(), SeatArray<std::int64_t>{});
        games.resize(other.games.size(), 0);
    }
    for (std::size_t i = 0; i < other.sums.size(); ++i) {
        for (int seat = 1; seat <= kSeats; ++seat) sums[i][seat] += other.sums[i][seat];
        games[i] += other.games[i];
    }
}

int languageCount() { return static_cast<int>(catalogs().size()); }

std::string languageName(int language) {
    return language >= 1 && language <= languageCount() ? catalogs()[static_cast<std::size_t>(language - 1)]->name : "";
}

double languageNumber(int language) {
    return language >= 1 && language <= languageCount() ? catalogs()[static_cast<std::size_t>(language - 1)]->taal : 1;
}

// Undoes languageNumber() by trying each catalog in turn; the first match wins. The fallback to 1
// keeps language - 1 a usable row of the card table.
int languageOf(double taal) {
    for (int l = 1; l <= languageCount(); ++l)
        if (nearlyEqual(languageNumber(l), taal)) return l;
    return 1;
}

void GameTally::begin(Game& game, std::uint64_t seed, int players, CoinCurve* curve) {
    result_ = {};
    result_.seed = seed;
    result_.players = players;
    result_.language = languageOf(game.state.taal);
    result_.cards.assign(static_cast<std::size_t>(languageCount()), std::vector<int>(kinds_.size(), 0));
    result_.houseCards.assign(kinds_.size(), 0);
    curve_ = curve;
    // The starting level for the comparison in afterFrame(). Without it, the first frame would
    // book the difference from the previous game's glasses as sips or refills.
    glasBefore_ = game.state.glas;
    lastPanelId_ = 0;
    visiting_ = -1;
    tablePanelId_ = 0;
    // Row 0 holds the coins before any throw, so its game count is the number of games begun.
    if (curve_) curve_->add(0, game.state, players);
}

// Has to run after every frame: a panel or a change of glass that comes and goes between two calls
// is not counted.
void GameTally::afterFrame(Game& game) {
    ++result_.frames;
    World& world = game.world;
    const SharedState& s = game.state;
    const std::string& screen = world.screenName();

    // A minigame visit: counted when it starts, its result when the board is back.
    int here = -1;
    for (int m = 0; m < kMinigames; ++m)
        if (screen == screens::kMinigames[m]) here = m;
    // One comparison closes the old visit and opens the new one, also when one minigame follows
    // another directly. A visit still open when the game stops is counted as a visit but gets no
    // result.
    if (here != visiting_) {
        if (visiting_ >= 0) {
            auto& m = result_.minigames[static_cast<std::size_t>(visiting_)];
            if (visitWon_ && visitLost_) ++m.both;
            else if (visitWon_) ++m.won;
            else if (visitLost_) ++m.lost;
        }
        visiting_ = here;
        visitWon_ = visitLost_ = false;
        if (here >= 0) ++result_.minigames[static_cast<std::size_t>(here)].visits;
    }
    // The flags stay set until the visit ends, so a panel shown for fifty frames still counts as
    // one result, and seeing both kinds of panel counts as both.
    if (visiting_ >= 0 && !forTheTable(static_cast<std::size_t>(visiting_))) {
        for (const auto& row : kResultPanels)
            if (world.firstOfKind(row.kind)) (row.won ? visitWon_ : visitLost_) = true;
    }
    // A minigame for the whole table: each seat's outcome, by its place in the order.
    if (visiting_ >= 0 && forTheTable(static_cast<std::size_t>(visiting_)))
        if (const auto* panel = world.first<TableResultPanel>(); panel && panel->id != tablePanelId_) {
            // The panel stays up for several frames; remembering its id books the seats once.
            tablePanelId_ = panel->id;
            auto& m = result_.minigames[static_cast<std::size_t>(visiting_)];
            for (std::size_t place = 0; place < panel->order.size() && place < kSeats; ++place) {
                int outcome = 0;
                wholeIn(panel->uitslag[panel->order[place]], 0, 3, outcome);
                ++m.playedByPosition[place];
                // The outcome is tested bit by bit, so one seat can count for the sip and for the
                // coins.
                if (outcome & kResultSip) {
                    ++m.sips;
                    ++m.winsByPosition[place];
                }
                if (outcome & kResultCoins) ++m.coinsLost;
            }
            // A table minigame has no single loser, so a visit that showed its result panel is
            // booked as won when the board returns.
            visitWon_ = true;
        }

    // A glass going from 5 to 3 is two sips; a rise of whatever size is one refill. Only the net
    // change within a frame is seen.
    for (int seat = 1; seat <= result_.players; ++seat) {
        if (s.glas[seat] < glasBefore_[seat]) result_.sips[seat] += static_cast<int>(glasBefore_[seat] - s.glas[seat]);
        else if (s.glas[seat] > glasBefore_[seat]) ++result_.refills[seat];
    }
    glasBefore_ = s.glas;

    if (screen != screens::kBoard) return;
    // A throw sets the die's turn timer afresh; it shows its full count only in the
    // frame of the throw.
    if (const Die* die = world.first<Die>(); die && die->timerLeft(Die::kTurnTimer) == Die::kTurnDelay) {
        // Raised before the curve is fed, so the first throw lands in row 1, after the row begin()
        // filled.
        ++result_.throws;
        if (curve_) curve_->add(result_.throws, s, result_.players);
    }
    for (const auto& e : world.currentScreen()->elements) {
        if (e->removed()) continue;
        const std::string_view kind = e->kind;
        int card = -1;
        if (cardKindOf(*e)) {
            for (std::size_t k = 0; k < kinds_.size() && card < 0; ++k)
                if (kind == kinds_[k].kind) card = static_cast<int>(k);
        } else if (kind == WinPanel::kKind && result_.winner == 0) {
            // The first empty glass in seat order wins.
            for (int seat = 1; seat <= result_.players && result_.winner == 0; ++seat)
                if (nearlyEqual(s.glas[seat], 0)) result_.winner = seat;
            // Minus one is not a seat, but it still makes over() true, so the game counts as
            // ended.
            if (result_.winner == 0) result_.winner = -1;  // a win panel without an empty glass
        }
        // A card panel stays on the board for many frames and is counted in its first. Only one id
        // is kept, which relies on one counted panel being open at a time.
        if (card >= 0 && e->id != lastPanelId_) {
            lastPanelId_ = e->id;
            ++result_.cards[static_cast<std::size_t>(result_.language - 1)][static_cast<std::size_t>(card)];
            // A house card is counted in both cards and houseCards, but never under a pack.
            if (const auto* panel = dynamic_cast<const WordCardPanel*>(e.get())) {
                if (panel->fromHouse) ++result_.houseCards[static_cast<std::size_t>(card)];
                else if (panel->fromPack >= 0 && panel->fromPack < kCardPackCount)
                    ++result_.packCards[static_cast<std::size_t>(panel->fromPack)];
            }
        }
    }
}

GameResult GameTally::result(const TimeModel& m) const {
    GameResult r = result_;
    int sips = 0;
    for (int seat = 1; seat <= kSeats; ++seat) sips += r.sips[seat];
    const auto& c = r.cards[static_cast<std::size_t>(r.language - 1)];
    // With the default model, 10 throws and 4 sips come to 10 * 8 + 4 * 5 = 100 seconds, before
    // cards and minigames.
    r.seconds = r.throws * m.perThrow + sips * m.perSip;
    for (std::size_t k = 0; k < c.size() && k < kinds_.size(); ++k) r.seconds += c[k] * kinds_[k].modelledSeconds;
    r.seconds += r.minigames[kWalkTheLine].visits * m.perWalkTheLine;
    r.seconds += r.minigames[kWhereIsMyBeer].visits * m.perWhereIsMyBeer;
    // Charged for each seat: 2 visits with 4 players at 10 seconds make 80.
    r.seconds += r.minigames[kPourIt].visits * r.players * m.perPourItSeat;
    r.seconds += r.minigames[kBeerBomb].visits * m.perBeerBomb;
    r.seconds += r.minigames[kCheers].visits * m.perCheers;
    return r;
}

}  // namespace tk::sim
