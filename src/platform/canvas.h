#pragma once
// What the core asks of a front end to draw a frame. Text layout is done in the core on
// top of textWidth, so every front end breaks lines the same way.
#include <string>
#include <string_view>

#include "platform/color.h"
#include "platform/shape.h"

namespace tk {

enum class FontRole {
    screenTitle, label, button, smallButton, message, panelTitle, panelText, playerName, coinCount,
    pawnNumber,  // the seat number on a bottle cap
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // One frame of an image, its origin at (x, y); angle in degrees, anticlockwise.
    virtual void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY,
                       double angle, Color tint, double alpha) = 0;
    virtual double textWidth(FontRole role, std::string_view line) = 0;
    virtual double lineHeight(FontRole role) = 0;
    // One line of text with its top-left corner at (left, top).
    virtual void textLine(FontRole role, std::string_view line, double left, double top, Color color,
                          double alpha) = 0;
    virtual void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) = 0;
    virtual void rectOutline(const Box& box, double thickness, Color color, double alpha) = 0;
    virtual void thickPolyline(const ThickPolyline& line, Color color, double alpha) = 0;
};

}  // namespace tk
