#pragma once
#include <string>

#include "engine/frontend.h"
#include "storage/storage.h"
#include "state/shared_state.h"

namespace tk {

// The start-up routine: gives the running-game fields their start values and reconciles
// the set-up and settings with "data.ini", writing the defaults of missing keys.
// With storage, the defaults written are handed on to be made durable. What the system
// prefers (its languages, less motion) stands in where the file holds no choice yet.
void variables(SharedState& s, const std::string& dataDir, Storage* storage = nullptr, const SystemPrefs& system = {});

// The game's language for the system's languages, most preferred first: the first that
// is German (3), English (2) or Dutch (1); Dutch when none is.
double languageFromSystem(const std::vector<std::string>& languages);

}  // namespace tk
