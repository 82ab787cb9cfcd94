#pragma once
// The first window's size when none is given: 16:9 within the display's usable bounds
// (the screen less its panels and docks, with room for the window's own title bar), as
// large as fits up to 1280 x 720 on a small display, and up to two thirds of a large
// display's width.
#include <algorithm>

namespace tk {

struct WindowSize {
    int width = 1280, height = 720;
};

// What the window's frame takes beyond its inside, at most: the borders and the title bar.
inline constexpr int kWindowFrameWidth = 16, kWindowFrameHeight = 48;

inline WindowSize firstWindowSize(int usableWidth, int usableHeight) {
    const int roomW = usableWidth - kWindowFrameWidth, roomH = usableHeight - kWindowFrameHeight;
    if (roomW < 160 || roomH < 90) return {};  // bounds that make no sense: the usual size
    // The widest 16:9 that fits, then no wider than 1280 or two thirds of the display.
    int w = std::min(roomW, roomH * 16 / 9);
    w = std::min(w, std::max(1280, usableWidth * 2 / 3));
    w -= w % 16;
    return {w, w * 9 / 16};
}

}  // namespace tk
