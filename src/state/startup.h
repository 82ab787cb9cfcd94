#pragma once
#include <string>

#include "platform/storage.h"
#include "state/shared_state.h"

namespace tk {

// The start-up routine: gives the running-game fields their start values and reconciles
// the set-up and settings with "data.ini", writing the defaults of missing keys.
// With storage, the defaults written are handed on to be made durable.
void variables(SharedState& s, const std::string& dataDir, Storage* storage = nullptr);

}  // namespace tk
