/*
 * Turns one frame's cues into orders by comparing sound and volume with what the previous call
 * stored, so it belongs once after each frame.
 */
#include "game/cue_policy.h"

#include "game/game.h"

namespace tk {

const CueOrders& CuePolicy::afterFrame(Game& game, bool heard) {
    orders_ = CueOrders{};
    const bool on = game.soundOn() && heard, buzz = game.vibrationOn() && heard;
    // Must come before playing_ is overwritten: it compares the previous frame with this one.
    orders_.silence = playing_ && !on;
    playing_ = on;
    if (const float gain = game.state.volumeGain(); gain != volume_) {
        volume_ = gain;
        orders_.volumeChanged = true;
        orders_.volume = gain;
    }
    for (Cue cue : game.cues()) {
        if (on && cueSounds(cue)) orders_.play.add(cue);
        const auto pattern = vibrationPattern(cue);
        if (buzz && !pattern.empty()) orders_.buzzes[orders_.buzzCount++] = pattern;
    }
    return orders_;
}

}  // namespace tk
