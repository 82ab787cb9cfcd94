#pragma once
// Whether the game can sleep while only its idle things move. A frame without input
// that leaves this fingerprint as it was changed nothing but its timers' counts and the
// pictures of what plays as layers (idle_layers.h); until the first timer fires
// (World::framesToNextTimer), the frames ahead do no more than that, and a front end may
// run them later, all at once, before the next input.
#include <cstdint>

namespace tk {

class Game;

// Every field of the game's state, its elements and its open prompts, except each
// element's timers and the picture frame of an element shown as a layer.
std::uint64_t idleFingerprint(Game& game);

}  // namespace tk
