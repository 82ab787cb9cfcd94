#pragma once
// What the board sounds like: like its presentation (board_look.h) it watches the board
// from frame to frame (the die's turn timer, the pawns' cells, coins, glasses, the
// panels shown) and adds to each frame's cues what changed: the die's rattle and its
// landing, a hop for every cell a pawn walks, the square's coin or sip as the pawn
// arrives, a card as it opens, a refill, the win. It runs after every logic frame and
// lives outside the game's state; a board it has not seen before (a new game, a
// restored one) is taken as it stands, without a sound.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/die.h"
#include "cues/sound_cues.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {

class BoardController;
class Die;
class MinigamePanel;
class Pawn;
class WinPanel;
class WordCardPanel;

class BoardSounds {
public:
    // The die lands as its tumble ends; a pawn reaches a cell every hop.
    static constexpr int kLandFrames = Die::kTumbleFrames;
    static constexpr int kHopFrames = 3;

    // Adds this frame's cues to world.cues().
    void observe(World& world);

private:
    struct Seen {
        int col = -1, row = -1, dir = 0;
        double coins = 0, glas = 0;
    };
    void takeAsItStands(World& world);
    // The seat's hops on a throw and what its glass and coins did, heard as its pawn arrives.
    void hearSeat(World& world, int seat, bool threw, std::int64_t now);
    // A card panel or the win panel that came up, heard once the pawn has arrived.
    void hearPanels(World& world, std::int64_t now);
    void look(World& world);
    const Element* shownCard(Cue& cue) const;
    const Pawn* pawnOf(int seat) const;

    struct Found {
        std::uint64_t layout = ~std::uint64_t{0};  // the world's layout version they are of
        std::vector<const Pawn*> pawns;
        const Die* die = nullptr;
        const BoardController* board = nullptr;
        const MinigamePanel* minigame = nullptr;
        const WordCardPanel* word = nullptr;
        const WinPanel* win = nullptr;
    };
    Found found_;
    void later(std::int64_t frame, Cue cue) { due_.push_back({frame, cue}); }

    std::array<Seen, kSeats + 1> seen_{};
    // Cues waiting for their frame: a hop's cells, the die's landing, the square's
    // effect as the pawn arrives.
    std::vector<std::pair<std::int64_t, Cue>> due_;
    std::int64_t lastFrame_ = -1;
    std::int64_t arrival_ = -1;  // the frame the last throw's pawn arrives
    int boardId_ = -2;
    int panelId_ = -1, winId_ = -1;
    bool backFromMinigame_ = false;
};

}  // namespace tk
