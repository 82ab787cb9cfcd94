/*
 * The button keeps no state; its action is one pauseGame call.
 */
#include "board/pause_button.h"

#include "state/snapshot.h"

namespace tk {

void PauseButton::act(World& world) { pauseGame(world); }

}  // namespace tk
