#pragma once
// The 1920 x 1080 layout shown as large as it fits in a window of any size and aspect,
// centred, with bars on the other two sides. Maps both ways, so touches land where
// things are drawn.
#include "draw/shape.h"

namespace tk {

inline constexpr double kLayoutWidth = 1920;
inline constexpr double kLayoutHeight = 1080;

struct Letterbox {
    double scale = 1;    // window units per layout pixel
    double offsetX = 0;  // window units left of the layout
    double offsetY = 0;

    static Letterbox fit(double windowWidth, double windowHeight) {
        Letterbox l;
        if (!(windowWidth > 0) || !(windowHeight > 0)) return l;
        const double sx = windowWidth / kLayoutWidth, sy = windowHeight / kLayoutHeight;
        l.scale = sx < sy ? sx : sy;
        l.offsetX = (windowWidth - kLayoutWidth * l.scale) / 2;
        l.offsetY = (windowHeight - kLayoutHeight * l.scale) / 2;
        return l;
    }
    Point toLayout(double wx, double wy) const { return {(wx - offsetX) / scale, (wy - offsetY) / scale}; }
    Point toWindow(double lx, double ly) const { return {offsetX + lx * scale, offsetY + ly * scale}; }
};

// A window taller than wide shows the picture a quarter turn clockwise, its top down the
// window's right edge, letterboxed as if the window were lying on its side. turned gives
// where a point of the upright picture shows in a window windowWidth wide; unturned
// takes a point of the window back onto the upright picture.
inline Point turned(Point upright, double windowWidth) { return {windowWidth - upright.y, upright.x}; }
inline Point unturned(Point window, double windowWidth) { return {window.y, windowWidth - window.x}; }

}  // namespace tk
