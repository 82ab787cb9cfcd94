#pragma once
// A player at the table, played by the program: it throws when the die is free, closes
// every card with completed (chance successRate) or failed, takes the minigame card's
// go button, walks the line with a steady finger that now and then slips, and picks a
// glass at random. It sends pointer input only, the way a finger does, and it sees the
// game only through a ScreenView (screen_view.h).
#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/input.h"
#include "engine/random.h"
#include "sim/screen_view.h"

namespace tk::sim {

class Bot {
public:
    Bot(std::uint64_t seed, double successRate);

    // The input for the next frame. look() is asked for the screen as it stands only when
    // the bot has to decide.
    template <typename Look>
    FrameInput next(Look&& look) {
        if (!wantsToLook()) return step(nullptr);
        return step(&look());
    }

    // True once the win panel has been seen: the game is over.
    bool sawWin() const { return sawWin_; }
    // Frames in a row in which the bot found nothing it could do.
    int idleFrames() const { return idle_; }

    // Tunables of the finger in walk the line.
    struct Finger {
        double minSpeed = 14, maxSpeed = 24;  // pixels a frame along the line
        double wobble = 10;                   // steady sideways drift, at most this far
        double slipChance = 0.03;             // per frame
        int minSlip = 3, maxSlip = 9;         // frames a slip lasts
        double minSlipOffset = 70, maxSlipOffset = 110;  // sideways, off the band
    };

private:
    bool wantsToLook() const;
    FrameInput step(const ScreenView* view);
    void decide(const ScreenView& view);
    void decideBoard(const ScreenView& view);
    void decideWalk(const ScreenView& view);
    void decideBeer(const ScreenView& view);
    void decidePour(const ScreenView& view);
    void decideBomb(const ScreenView& view);
    void decideCheers(const ScreenView& view);
    FrameInput cheersStep(const ScreenView& view);

    // Plans: each entry is one frame's input.
    void wait(int minFrames, int maxFrames);
    void tap(Point p);
    void tapKind(const ScreenView& view, std::string_view kind);
    void planWalk(const ThickPolyline& line);
    FrameInput lift();

    Random rng_;
    double successRate_;
    Finger finger_;
    std::deque<FrameInput> plan_;
    bool walking_ = false;     // the finger is on the screen, walking the line
    int walkStep_ = 0;         // frames since the finger went down
    Point fingerAt_{};
    // The minigames for the whole table: each seat's hand, drawn once per game, from steady
    // (a small spread about its aim) to shaky.
    struct Hand {
        double aim = 0.06;  // pour it: how far off the line the release may come, in levels
        int tapGap = 3;     // beer bomb: frames between two taps, at most
        int takeOver = 20;  // beer bomb: frames to take the keg from the last hand, at most
        int reaction = 10;  // cheers: frames from green to the lift
        double jumpy = 0.001;  // cheers: the chance, each frame before green, of a lift too early
    };
    std::array<Hand, 7> hands_{};
    static constexpr double kSteadiestAim = 0.015, kShakiestAim = 0.14;
    static constexpr int kQuickestTapGap = 1, kSlowestTapGap = 6;
    static constexpr int kQuickestTakeOver = 8, kSlowestTakeOver = 40;
    static constexpr int kQuickestReaction = 5, kSlowestReaction = 16;
    static constexpr double kCalmest = 0.0003, kJumpiest = 0.002;
    int bombHolder_ = 0;       // the seat that held the keg at the bot's last tap
    // Cheers: a finger of each seat on its coaster, by the bot's own clock.
    bool cheers_ = false, cheersGreenSeen_ = false;
    int cheersClock_ = 0;
    std::array<int, 7> cheersPressAt_{}, cheersLiftAt_{};
    std::array<bool, 7> cheersDown_{};
    std::array<Point, 7> cheersCoaster_{};
    bool pourArmed_ = false;   // the tap was pressed: the pour starts
    bool pouring_ = false;     // holding the tap, watching the glass
    double pourStop_ = 1;      // the settled top at which this pour lets go
    bool sawWin_ = false;
    int idle_ = 0;
};

}  // namespace tk::sim
