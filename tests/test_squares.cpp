// The squares: one act per arrival, the coin square's patience, several pawns on one
// square, throw again, the card squares under the developer overlay, and the settling of
// the board over many seeds.
#include <gtest/gtest.h>

#include <map>

#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/squares.h"
#include "cards/open_card.h"
#include "driver.h"

namespace tk {
namespace {

// A board whose ring holds only the squares a test puts there.
struct SquareBoard : ::testing::Test {
    test::Driver d{5};
    void SetUp() override {
        d.start();
        d.frames(1);
        for (auto* s : d.world().each<Square>()) d.world().remove(*s);
    }
    template <typename T>
    T* put(int col, int row) {
        return d.world().create<T>(ring::cellX(col), ring::cellY(row));
    }
    Element* put(const char* kind, int col, int row) { return d.world().createKind(kind, ring::cellX(col), ring::cellY(row)); }
    Pawn* pawn(int seat) {
        for (auto* p : d.world().each<Pawn>())
            if (p->seat == seat) return p;
        return nullptr;
    }
    void moveTo(int seat, int col, int row) {
        Pawn* p = pawn(seat);
        p->SpaceX = col;
        p->SpaceY = row;
        p->placeOnCell();
    }
    SharedState& s() { return d.state(); }
};

TEST_F(SquareBoard, ASquareActsOncePerArrival) {
    put<SipSquare>(3, 9);
    moveTo(1, 3, 9);
    d.frames(1);
    EXPECT_EQ(s().glas[1], 4);
    d.frames(10);
    EXPECT_EQ(s().glas[1], 4) << "standing still is no new arrival";
    moveTo(1, 4, 9);
    d.frames(1);
    moveTo(1, 3, 9);
    d.frames(1);
    EXPECT_EQ(s().glas[1], 3) << "leaving and coming back is";
}

TEST_F(SquareBoard, SeveralPawnsOnOneSquareEachArriveOnce) {
    auto* sq = put<SipSquare>(5, 9);
    moveTo(1, 5, 9);
    moveTo(2, 5, 9);
    d.frames(3);
    EXPECT_EQ(s().glas[1], 4);
    EXPECT_EQ(s().glas[2], 4);
    EXPECT_EQ(s().glas[3], 5);
    EXPECT_EQ(sq->cangive[1], 0);
    EXPECT_EQ(sq->cangive[3], 1);
}

TEST_F(SquareBoard, CoinSquareWaitsForASeatWithoutCoins) {
    auto* sq = put<CoinSquare>(2, 9);
    s().coins[1] = 0;
    moveTo(1, 2, 9);
    d.frames(3);
    EXPECT_EQ(s().coins[1], 0);
    EXPECT_EQ(sq->cangive[1], 1) << "the arrival is not used up";
    s().coins[1] = 1;  // a coin comes in while the pawn still stands there
    d.frames(1);
    EXPECT_EQ(s().coins[1], 2);
    d.frames(3);
    EXPECT_EQ(s().coins[1], 2);
}

TEST_F(SquareBoard, SipFromASeatWithoutCoinsDoesNotLast) {
    put<SipSquare>(3, 9);
    s().coins[2] = 0;
    moveTo(2, 3, 9);
    d.frames(2);
    EXPECT_EQ(s().glas[2], 5) << "the coin counter refills the glass of a seat without coins";
}

TEST_F(SquareBoard, ThrowAgainKeepsTheTurnWithThePawnOnIt) {
    put<ThrowAgainSquare>(3, 9);
    d.first<Die>()->setTimer(Die::kTurnTimer, 5);
    moveTo(1, 3, 9);
    for (int i = 0; i < 8; ++i) {
        d.frames(1);
        EXPECT_EQ(s().beurt, 1) << "frame " << i;
    }
    // Off the square, the next pass of the turn sticks.
    moveTo(1, 4, 9);
    d.first<Die>()->setTimer(Die::kTurnTimer, 5);
    d.frames(5);
    EXPECT_EQ(s().beurt, 2);
}

TEST_F(SquareBoard, ReleaseInTheFrameTheTurnPassesGoesBackToTheThrowAgainSeat) {
    // Seat 1 stands on throw again; the turn timer fires in the very frame in which the
    // die is released: the roll is for seat 2, and the overlap gives the turn back.
    put<ThrowAgainSquare>(0, 5);  // out of the reach of seat 2's throw from the start
    moveTo(1, 0, 5);
    d.frames(1);
    Die* die = d.first<Die>();
    d.press("dobbelsteen");
    d.frames(1);
    die->setTimer(Die::kTurnTimer, 1);
    d.release("dobbelsteen");
    d.frames(1);
    EXPECT_EQ(pawn(1)->SpaceY, 5);
    EXPECT_GT(pawn(2)->SpaceX, 0) << "the roll was seat 2's";
    EXPECT_EQ(s().beurt, 1);
}

TEST_F(SquareBoard, DeveloperOverlaySpendsCardArrivalsWithoutACard) {
    auto* doIt = static_cast<CardSquare*>(put(kDoItCard.square, 3, 9));
    s().debug = 1;
    moveTo(1, 3, 9);
    d.frames(1);
    EXPECT_EQ(doIt->cangive[1], 0);
    EXPECT_TRUE(d.world().ofKind("opdrachten_kaart").empty());
    s().debug = 0;
    d.frames(3);
    EXPECT_TRUE(d.world().ofKind("opdrachten_kaart").empty()) << "switching it off while standing there opens nothing";
    // The minigame square opens its card regardless.
    s().minigame = 0;
    put<MinigameSquare>(7, 9);
    s().debug = 1;
    moveTo(2, 7, 9);
    d.frames(1);
    EXPECT_EQ(d.world().ofKind("minigame_kaart").size(), 1u);
}

TEST_F(SquareBoard, ASecondMinigameSquareIsDrawnAgain) {
    s().minigame = 0;
    auto* first = put<MinigameSquare>(3, 9);
    EXPECT_EQ(s().minigame, 1);
    put<MinigameSquare>(6, 9);
    EXPECT_EQ(d.world().each<MinigameSquare>().size(), 1u);
    EXPECT_EQ(d.world().first<MinigameSquare>(), first);
    EXPECT_EQ(d.world().each<Square>().size(), 2u) << "the cell holds a newly drawn square";
}

// A throw within the board's first frames can land on a square that then makes way; the
// square drawn anew under the pawn arrives at once, but opens no second card.
TEST_F(SquareBoard, ASquareDrawnAnewUnderAPawnOpensNoSecondCard) {
    for (const char* newKind : {"drink_opdracht", "minigame"}) {
        SCOPED_TRACE(newKind);
        d.state().minigame = 0;
        moveTo(1, 2, 9);
        openCardPanel(d.world(), CardPanelKind::question);
        auto* square = static_cast<ArrivalSquare*>(put(newKind, 2, 9));
        d.frames(1);
        EXPECT_EQ(d.world().ofKind("vragen_kaart").size(), 1u);
        EXPECT_TRUE(d.world().ofKind("drink_kaart").empty());
        EXPECT_TRUE(d.world().ofKind("minigame_kaart").empty());
        EXPECT_EQ(square->cangive[1], 0) << "the arrival is spent, so closing the card opens nothing later";
        d.tap("opdrachtverknald");
        d.frames(2);
        EXPECT_TRUE(d.world().ofKind("drink_kaart").empty());
        EXPECT_TRUE(d.world().ofKind("minigame_kaart").empty());
        EXPECT_EQ(d.first<Die>()->vast, 0);
        d.world().remove(*square);
    }
}

// Ring cells in walking order.
std::vector<std::pair<int, int>> ringCells() {
    std::vector<std::pair<int, int>> cells;
    int c = 0, r = 9, dir = 1;
    for (int i = 0; i < 36; ++i) {
        cells.push_back({c, r});
        ring::step(c, r, dir);
    }
    return cells;
}

TEST(BoardSettling, InvariantsHoldOverManySeeds) {
    int boardsWithMinigame = 0;
    std::map<std::string, int> kinds;
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        test::Driver d(seed);
        d.start();
        d.frames(8);
        std::map<std::pair<int, int>, std::vector<Square*>> at;
        for (auto* s : d.world().each<Square>()) {
            const int col = static_cast<int>((s->x - 896) / 96), row = static_cast<int>((s->y - 64) / 96);
            ASSERT_TRUE(ring::onRing(col, row)) << s->kind;
            at[{col, row}].push_back(s);
            ++kinds[s->kind];
        }
        const auto cells = ringCells();
        EXPECT_TRUE(at[cells[0]].empty()) << "the start cell holds no square";
        for (std::size_t i = 1; i < cells.size(); ++i) ASSERT_EQ(at[cells[i]].size(), 1u) << "seed " << seed << " cell " << i;
        EXPECT_TRUE(d.world().ofKind("opdracht_randomizer").empty());
        // The fixed squares stay where the layout puts them.
        for (int i : {3, 8, 12, 16, 21, 25, 30, 34}) EXPECT_EQ(at[cells[i]][0]->kind, "neem_slok_punt") << i;
        for (int i : {6, 17, 29}) EXPECT_EQ(at[cells[i]][0]->kind, "throw_again") << i;
        int minigames = 0;
        for (auto& [cell, list] : at) {
            if (list.empty()) continue;
            const std::string& k = list[0]->kind;
            minigames += k == "minigame";
            auto kindAt = [&](int c, int r) -> std::string {
                auto it = at.find({c, r});
                return it == at.end() || it->second.empty() ? "" : it->second[0]->kind;
            };
            if (k == "take_break" || k == "doe_opdracht" || k == "vraag_opdracht" || k == "drink_opdracht") {
                for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    EXPECT_NE(kindAt(cell.first + dc, cell.second + dr), k) << "seed " << seed;
            }
            if (k == "get_coin") {
                for (int n = 1; n <= 6; ++n)
                    for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                        EXPECT_NE(kindAt(cell.first + dc * n, cell.second + dr * n), k) << "seed " << seed;
            }
        }
        EXPECT_LE(minigames, 1);
        EXPECT_EQ(d.state().minigame, minigames) << "the flag tells whether the board has one";
        boardsWithMinigame += minigames;
        // And a settled board stays as it is.
        std::vector<int> ids;
        for (auto* s : d.world().each<Square>()) ids.push_back(s->id);
        d.frames(30);
        std::vector<int> later;
        for (auto* s : d.world().each<Square>()) later.push_back(s->id);
        EXPECT_EQ(ids, later) << "seed " << seed;
    }
    EXPECT_GT(boardsWithMinigame, 140) << "nearly every board gets its minigame square";
    for (const char* k : {"get_coin", "take_break", "doe_opdracht", "vraag_opdracht", "drink_opdracht"})
        EXPECT_GT(kinds[k], 150) << k;
}

}  // namespace
}  // namespace tk
