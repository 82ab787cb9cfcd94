#pragma once
// The game's clock: logic frames at a fixed 30 a second, whatever rate the front end
// calls at (a 60 or 144 Hz display, a desktop loop that sleeps between frames). After a
// short hiccup the missed frames are caught up, a few per call; after a long stall (a
// hidden browser tab, a suspended laptop) the backlog is dropped instead, so the game
// never races through seconds of play at once.
#include <cstdint>

namespace tk {

class StepLoop {
public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;
    static constexpr int kMaxStepsPerCall = 4;

    // now: seconds on a steady clock of the front end's choosing. The first frame is due
    // at once.
    explicit StepLoop(double now = 0) : origin_(now) {}

    // Runs the logic frames due at now through runFrame(), at most kMaxStepsPerCall; gives
    // how many ran.
    template <typename RunFrame>
    int step(double now, RunFrame&& runFrame) {
        int ran = 0;
        while (ran < kMaxStepsPerCall && now >= nextFrameTime()) {
            runFrame();
            ++done_;
            ++ran;
        }
        dropBacklog(now);
        return ran;
    }

    // Runs the next frame now, ahead of its time, when the clock is not already ahead: a
    // front end calls this from an input handler that must see the frame's result
    // within the same handler (a browser opens the phone's keyboard only for a focus
    // inside the tap's own handler). The frame's slot is used up, so the rate stays 30 a
    // second. Gives false, and runs nothing, when a frame already ran ahead.
    template <typename RunFrame>
    bool stepNow(double now, RunFrame&& runFrame) {
        if (nextFrameTime() - now > kFrameSeconds) return false;
        runFrame();
        ++done_;
        dropBacklog(now);
        return true;
    }

    // When the next frame is due, on the same clock as now.
    double nextFrameTime() const { return origin_ + static_cast<double>(done_) * kFrameSeconds; }
    double secondsToNextFrame(double now) const { return nextFrameTime() - now; }
    std::int64_t framesRun() const { return total_ + done_; }

private:
    void dropBacklog(double now) {
        if (now - nextFrameTime() < kMaxStepsPerCall * kFrameSeconds) return;
        // More behind than one call can catch up: start counting again, the next frame
        // one frame from now.
        total_ += done_;
        origin_ = now + kFrameSeconds;
        done_ = 0;
    }

    double origin_;
    std::int64_t done_ = 0;   // frames run since origin_
    std::int64_t total_ = 0;  // frames run before origin_
};

}  // namespace tk
