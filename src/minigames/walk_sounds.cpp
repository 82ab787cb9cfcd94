/*
 * Cues the slip sound on the frame the score starts to fall, by comparing the marker, score and
 * frame number with those kept from the last call.
 */
#include "minigames/walk_sounds.h"

#include "cues/sound_cues.h"
#include "minigames/minigame_visit.h"
#include "minigames/walk_the_line.h"
#include "state/screen_names.h"
#include "state/shared_state.h"

namespace tk {

void WalkSounds::observe(World& world) {
    const std::int64_t now = world.frameCount();
    const Marker* marker = world.screenName() == screens::kWalkTheLine ? world.first<Marker>() : nullptr;
    const double score = world.state().scr;
    if (!marker) {
        markerId_ = -1;
        return;
    }
    // The marker's first frame costs a point wherever it is set down: no slip.
    const bool same = marker->id == markerId_ && lastFrame_ == now - 1;
    const bool fell = score < lastScore_;
    if (same && fell && !fellLast_ && !world.firstOfKind(kLineWon.kind)) world.cue(Cue::lineSlip);
    // A new marker or a skipped frame counts as already falling, so a fall on the next frame stays
    // silent.
    fellLast_ = same ? fell : true;
    markerId_ = marker->id;
    lastScore_ = score;
    lastFrame_ = now;
}

}  // namespace tk
