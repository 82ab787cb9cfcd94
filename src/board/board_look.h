#pragma once
// The board's presentation: what the drawing step shows beyond the game's state so that
// the players can follow a throw. It watches the board from frame to frame (the die's
// turn timer, the pawns' cells, the coins and glasses) and makes of what changed a die
// that tumbles, a pawn that hops along the cells it walked and short notes that float
// up for a second. It is owned by the game and lives outside the game's state: nothing
// of it is saved, dumped, touched or met.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board_motion.h"
#include "look/seat_look.h"
#include "draw/canvas.h"
#include "engine/world.h"
#include "typeset/text_layout.h"
#include "state/shared_state.h"

namespace tk {

class Pawn;

class BoardLook final : public BoardMotion {
public:
    // The die tumbles (kTumbleFrames) for as long as it takes no throw, so it settles,
    // wears the seat's colour and calls the next thrower in the very picture after which
    // it throws again.
    static constexpr int kNoteFrames = 36;    // a note floats a little over a second
    // A card a throw opened waits for the hop and the die, never longer than this
    // (0.6 s), then flies in from the pawn's cell in kCardFlyFrames.
    static constexpr int kCardWaitFrames = 18;
    static constexpr int kCardFlyFrames = 8;

    // A press anywhere in this frame: a card still waiting shows at once.
    void notePress(std::int64_t frame) { lastPress_ = frame; }
    CardShow cardShow(World& world) const override;

    // Looks at the world before it is drawn and notes what changed since last time.
    void observe(World& world);
    // The floating notes, over everything else.
    void drawNotes(World& world, Canvas& canvas) const;

    // Where a pawn is drawn now: on its way along the cells it walked, or on its cell.
    using BoardMotion::pawnPlace;
    PawnPlace pawnPlace(const Pawn& pawn, std::int64_t now) const;

    struct Note {
        std::string text;
        double x, y;
        std::int64_t start;
        Color color;
        HAlign align = HAlign::centre;  // x is the note's middle, or its left end
    };
    const std::vector<Note>& notes() const { return notes_; }

private:
    struct Seen {
        int col = -1, row = -1, dir = 0;
        double coins = 0, glas = 0;
        bool known = false;
    };
    // Where a pawn's hop of this throw ends and when; at -1 for none.
    struct Landing {
        std::int64_t at = -1;
        double x = 0, y = 0;
    };
    void addNote(std::string text, double x, double y, std::int64_t start, Color color,
                 HAlign align = HAlign::centre);
    // Whether the die was thrown since last seen (throwFrame_ is then the throw's frame).
    bool noteThrow(World& world, std::int64_t now);
    // The hop of the seat's pawn from the cell it was seen on, and a note for a throw again.
    Landing followHop(World& world, int seat, const Seen& seen, const Pawn& pawn);
    // The notes of what became of the seat's glass and coins since it was seen.
    void noteSeat(World& world, int seat, const Seen& seen, const Landing& landing, std::int64_t now);
    void noteCard(World& world, std::int64_t now);

    std::array<Seen, kSeats + 1> seen_{};
    std::vector<Note> notes_;
    std::int64_t lastFrame_ = -1;
    int boardId_ = -2;
    std::string lastScreen_;
    bool backFromMinigame_ = false;
    // The card panel last seen, the frame its drawing starts and the cell it flies from.
    int cardId_ = -1;
    std::int64_t cardThrow_ = -1000, cardAt_ = -1000;
    double cardFromX_ = 960, cardFromY_ = 540;
    std::int64_t lastPress_ = -1000;
};

}  // namespace tk
