#pragma once
// Where two frames differ, as a few boxes in layout pixels, so that a front end draws
// only those parts again. A record that both frames draw, in the same order among the
// records they share, paints the same pixels; the picture can only differ where a
// record of one frame has no partner in the other. Those records are found by walking
// both lists side by side (a record moved far in the order counts as changed), and
// their bounds gathered into at most kMaxBoxes boxes. Works in fixed storage: finding
// the areas of a frame allocates nothing.
#include <array>
#include <cstddef>
#include <span>

#include "draw/draw_list.h"
#include "draw/shape.h"

namespace tk {

class ChangedAreas {
public:
    static constexpr std::size_t kMaxBoxes = 8;
    // How far ahead a record's partner is looked for.
    static constexpr std::size_t kLookAhead = 48;

    // The areas where next differs from shown. whole() when so much changed that
    // drawing everything costs no more.
    void find(const DrawList& shown, const DrawList& next);
    bool whole() const { return whole_; }
    bool none() const { return !whole_ && count_ == 0; }
    std::span<const Box> boxes() const { return {boxes_.data(), count_}; }

    // Adds one box, merging it with those it overlaps; the two boxes whose union grows
    // least are merged when there would be too many.
    void add(const Box& b);
    void clear() {
        count_ = 0;
        whole_ = false;
    }

private:
    std::array<Box, kMaxBoxes + 1> boxes_{};
    std::size_t count_ = 0;
    bool whole_ = false;
};

}  // namespace tk
