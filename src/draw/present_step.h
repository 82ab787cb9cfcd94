#pragma once
// The present step every front end runs after drawing a frame into its draw list: shown
// nothing when the picture is the one on screen; otherwise the whole picture, or only
// the areas where it changed, those given also in the window's pixels (each a pixel
// larger all round, on whole pixels, within the window) so that the desktop's
// rectangles and the page's clip are the same. What a front end does with the answer
// (a texture, a window surface, a canvas) is its own.
#include <array>
#include <cstddef>
#include <span>

#include "draw/changed_areas.h"
#include "draw/draw_list.h"
#include "draw/letterbox.h"

namespace tk {

// An area of the window in whole pixels: [left, right) x [top, bottom).
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A layout box in the window's pixels through the letterbox: a pixel larger all round,
// on whole pixels, and within a window width x height.
PixelBox pixelBox(const Letterbox& box, const Box& b, int width, int height);

class PresentStep {
public:
    explicit PresentStep(Canvas& measure) : shown_(measure) {}

    enum class Show { nothing, whole, areas };
    // For the frame just drawn into frame: what to put on screen. Past it, frame holds
    // the frame shown before (ready to be cleared and drawn again), next() the one to
    // show, and for Show::areas, areas() and pixelAreas() where they differ.
    // width x height: the window (or canvas) in pixels, for pixelAreas().
    Show step(DrawList& frame, const Letterbox& box, int width, int height);
    // The whole picture is drawn at the next step (resized, exposed, the targets lost).
    void redrawWhole() {
        shown_.invalidate();
        wholeNext_ = true;
    }

    const DrawList& next() const { return shown_.shown(); }
    std::span<const Box> areas() const { return areas_.boxes(); }
    // The changed areas in pixels, empty ones left out.
    std::span<const PixelBox> pixelAreas() const { return {pixels_.data(), pixelCount_}; }

private:
    ShownFrame shown_;
    ChangedAreas areas_;
    bool wholeNext_ = true;
    std::array<PixelBox, ChangedAreas::kMaxBoxes> pixels_{};
    std::size_t pixelCount_ = 0;
};

}  // namespace tk
