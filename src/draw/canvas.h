#pragma once
// What the core asks of a front end to draw a frame. Text layout is done in the core on
// top of runWidth, so every front end breaks lines the same way.
//
// Text comes in runs: the core cuts every line into runs of one face and one direction
// (typeset/text_runs.h) and hands them over left to right as they appear on screen. A
// front end draws a run with the face's font file for the role (typeset/font_roles.h),
// at the role's size times TextStyle::size, shaping it in its direction: a run marked
// right to left is laid out from its right end, its letters joined as the script needs.
#include <cstdint>
#include <string>
#include <string_view>

#include "draw/color.h"
#include "draw/shape.h"

namespace tk {

enum class FontRole {
    screenTitle, label, button, smallButton, message, panelTitle, panelText, playerName, coinCount,
    pawnNumber,  // the seat number on a bottle cap
    note,        // the short notes that float up from a square
};

// Which font of a role draws a run: the role's own face, or the fallback of a script
// that face lacks.
enum class Face : std::uint8_t {
    main,    // the role's own face: Latin
    wide,    // Cyrillic, Greek, Hebrew, Armenian and the other alphabets, symbols
    arabic,  // Arabic script, right to left
    cjk,     // Chinese, Japanese and Korean
    emoji,
};
inline constexpr int kFaceCount = 5;

struct TextStyle {
    FontRole role = FontRole::screenTitle;
    Face face = Face::main;
    double size = 1;           // a factor on the role's size (a title shrunk to fit its plate)
    bool rightToLeft = false;  // the run is shaped and laid out right to left
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // One frame of an image, its origin at (x, y); angle in degrees, anticlockwise.
    virtual void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY,
                       double angle, Color tint, double alpha) = 0;
    // The width of one run, in layout pixels.
    virtual double runWidth(const TextStyle& style, std::string_view run) = 0;
    // The line spacing of a role at its own size.
    virtual double lineHeight(FontRole role) = 0;
    // One run of text with its top-left corner at (left, top).
    virtual void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                         double alpha) = 0;
    virtual void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) = 0;
    virtual void rectOutline(const Box& box, double thickness, Color color, double alpha) = 0;
    virtual void thickPolyline(const ThickPolyline& line, Color color, double alpha) = 0;

    // A whole line, cut into its runs (text_runs.cpp): its width, and the line drawn run
    // after run from (left, top). size is a factor on the role's size.
    double textWidth(FontRole role, std::string_view line, double size = 1);
    void textLine(FontRole role, std::string_view line, double left, double top, Color color, double alpha,
                  double size = 1);
};

}  // namespace tk
