#pragma once
#include <string>

#include "state/shared_state.h"

namespace tk {

// The start-up routine: gives the running-game fields their start values and reconciles
// the set-up and settings with "data.ini", writing the defaults of missing keys.
void variables(SharedState& s, const std::string& dataDir);

}  // namespace tk
