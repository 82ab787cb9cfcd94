#pragma once
// What the minigames for the whole table share: the seats in the order they play (the
// thrower first, then round the table), the texts of each, the rule that the best take a
// sip and the worst lose three coins, and the result panel that names every seat's
// outcome and leaves it in the shared state (`uitslag`) for the board to book.
#include <string>
#include <vector>

#include "minigames/minigame_visit.h"
#include "draw/canvas.h"
#include "engine/world.h"
#include "state/shared_state.h"
#include "text/catalog.h"

namespace tk {

// The outcome bits of a seat's `uitslag`.
inline constexpr int kResultSip = 1, kResultCoins = 2;
// The minigames for the whole table, as indices into kTableGameNames.
inline constexpr int kPourGame = 0, kBombGame = 1, kCheersGame = 2;

// The seats in play, from the minigame's player (seat 1 when there is none) on round
// the table.
std::vector<int> tableOrder(const SharedState& s);

// The outcome bits of each score (lower is better, NaN takes no part): every seat with
// the best score takes a sip, every seat with the worst loses three coins. When all are
// equal there is no worst: they all take the sip.
std::vector<int> bestAndWorst(const std::vector<double>& scores);

// The texts of a minigame for the whole table in the language in force.
const TableGameTexts& tableTexts(const SharedState& s, int game);
const TableResultTexts& tableResultTexts(const SharedState& s);

// Where the minigames for the whole table stand: the middle of the frame, the start
// button below it and the plate of words at the top.
inline constexpr double kTableCentreX = 960, kTableCentreY = 540, kTableStartButtonY = 880, kTablePlateY = 172;

// The slate right of a passed-round game (pour it's tally, the beer bomb's round): a
// title and a row a seat in the table's order, the seat that acts now framed in `mark`
// (none where `marked` is 0); `scores`, where given, puts each seat's score (below 0 for
// "-") at the row's right end.
inline constexpr Box kSeatSlate{1180, 290, 1800, 962};
void drawSeatSlate(Canvas& canvas, const SharedState& s, const std::string& title, int marked, Color mark,
                   const SeatArray<double>* scores);

// What the result panel says of one seat beside its outcome.
enum class SeatNote { none, early, held, passed };
struct TableSeatResult {
    int seat = 0;
    int outcome = 0;          // kResultSip | kResultCoins
    double score = -1;        // shown beside the name; below 0 for none
    SeatNote note = SeatNote::none;
};

// The result of a minigame for the whole table: each seat's cap, name, score and outcome,
// in green for a sip and red for coins lost. Made by showTableResult, it puts each seat's
// outcome in `uitslag` and the tallies, and the back-to-board button under itself.
class TableResultPanel final : public Element {
public:
    static constexpr const char* kKind = "uitslag_minigame";
    int spel = 0;                   // kPourGame, kBombGame or kCheersGame
    SeatArray<double> uitslag{};    // each seat's outcome bits, 0 for none or a seat not in play
    SeatArray<double> score{};      // the score shown, -1 for none
    SeatArray<double> noot{};       // a SeatNote
    std::vector<int> order;         // the seats as they are listed (not a field: made again from the state)

    TableResultPanel() { image = "panel_win"; layer = 40; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;
};

// Shows the result panel of minigame `game` with these results (one per seat in play, in
// the order to list them); its creation books them.
void showTableResult(World& world, int game, const std::vector<TableSeatResult>& results);

// A backdrop of a minigame for the whole table: its title and explanation from the
// catalog, and the seat that acts named on the plate under the title.
class TableBackdrop : public ExplainedBackdrop {
public:
    explicit TableBackdrop(int game) : game_(game) { image = "back_minigame"; }

protected:
    const std::string& titleText(World& world) const override { return tableTexts(sharedState(world), game_).title; }
    const std::string& explanationText(World& world) const override { return tableTexts(sharedState(world), game_).explanation; }
    bool namesPlayer() const override { return false; }

private:
    int game_;
};

void defineTableMinigameKinds(World& world);

}  // namespace tk
