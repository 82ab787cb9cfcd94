#pragma once
// The part of a frame that stays put while something in front of it moves (the backdrop
// and the buttons under the buddy on the main menu, the board under a tumbling die),
// kept drawn in a picture of its own by a front end and copied in rather than drawn
// again. Which part stays is found from the records: the first records the new frame
// shares with the one before. When the frame's first records differ from those the
// picture holds, or many more of them stayed, the picture is drawn afresh.
#include <cstddef>

#include "draw/draw_list.h"

namespace tk {

class KeptLayer {
public:
    explicit KeptLayer(Canvas& measure) : kept_(measure) {}

    struct Plan {
        std::size_t count = 0;  // the frame's first count records are in the picture
        bool redraw = false;    // draw them into it afresh before using it
    };
    // For frame, about to be drawn over previous, the frame shown before it.
    Plan plan(const DrawList& frame, const DrawList& previous);
    // The picture is no longer that of its records (resized, lost).
    void drop() { count_ = 0; }
    std::size_t count() const { return count_; }

private:
    // Fewer records than this in common are drawn directly: the copy would cost as much.
    static constexpr std::size_t kMinRecords = 3;
    // This many more records that stayed than the picture holds draw it again.
    static constexpr std::size_t kTakeInAfter = 8;

    DrawList kept_;          // the frame the picture was drawn from
    std::size_t count_ = 0;  // 0: no picture
};

}  // namespace tk
