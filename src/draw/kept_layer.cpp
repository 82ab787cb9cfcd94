/*
 * Decides how many leading records can come from a kept picture, and when that picture must be
 * drawn afresh.
 */
#include "draw/kept_layer.h"

namespace tk {

KeptLayer::Plan KeptLayer::plan(const DrawList& frame, const DrawList& previous) {
    const std::size_t still = frame.samePrefix(previous);
    // With 5 records kept, 13 unchanged ones leave the picture alone; 14 replace it.
    if (count_ && (frame.samePrefix(kept_) < count_ || still > count_ + kTakeInAfter)) drop();
    if (count_) return {count_, false};
    if (still < kMinRecords) return {};
    kept_ = frame;
    count_ = still;
    return {count_, true};
}

}  // namespace tk
