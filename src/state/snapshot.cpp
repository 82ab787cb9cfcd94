#include "state/snapshot.h"

namespace tk {

// No game can be saved yet, so there is never a snapshot to bring back.
RestoreResult restoreSnapshot(World&, std::string&) { return RestoreResult::missing; }

}  // namespace tk
