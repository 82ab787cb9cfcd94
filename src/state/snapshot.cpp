#include "state/snapshot.h"

namespace tk {

// No game can be saved yet, so there is never a snapshot to bring back.
bool restoreSnapshot(World&) { return false; }

}  // namespace tk
