/*
 * Measures a text, lays a rimmed plate around its box and then draws the text over it. Both public
 * functions hand the bare text box to one helper, which adds the padding and picks the fill from
 * the text's colour. Measuring and drawing must use the same font, size and wrap width, or the
 * text slips off its plate.
 */
#include "look/plated_text.h"

#include <algorithm>

#include "engine/panel_face.h"

namespace tk {

namespace {

constexpr Color kDarkPlate{20, 10, 5}, kPalePlate{255, 246, 222}, kRim{214, 160, 60};

// Round corners no larger than a third of the padding's reach leave the text's box whole.
void plate(Canvas& canvas, const Box& text, Color color, double padX, double padY) {
    // The plate with the higher contrast to the text wins, and a tie goes to the dark one.
    const Color fill = contrastRatio(color, kDarkPlate) >= contrastRatio(color, kPalePlate) ? kDarkPlate : kPalePlate;
    // Padding of 18 and 4 gives a radius of 12; 24 and 10 would give 30 and is held to 18.
    const double radius = std::min(18.0, 3 * std::min(padX, padY));
    drawRoundedPlate(canvas, Box{text.left - padX, text.top - padY, text.right + padX, text.bottom + padY}, radius, 4,
                     fill, kRim);
}

}  // namespace

void drawPlatedLines(Canvas& canvas, FontRole role, std::string_view text, double x, double y, double wrapWidth,
                     Color color, double padX, double padY) {
    const auto& lines = wrappedLines(canvas, role, text, wrapWidth);
    // Without lines there is no plate either, so an empty text leaves no bare padding on screen.
    if (lines.empty()) return;
    double w = 0;
    // The widest line sets the plate's width, as every line is centred on the same x.
    for (const auto& line : lines) w = std::max(w, canvas.textWidth(role, line));
    const double h = canvas.lineHeight(role) * static_cast<double>(lines.size());
    plate(canvas, Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2}, color, padX, padY);
    drawText(canvas, role, text, x, y, HAlign::centre, VAlign::middle, color, 1, wrapWidth);
}

void drawPlatedText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign align,
                    Color color, double padX, double padY, double size) {
    if (text.empty()) return;
    const double w = canvas.textWidth(role, text, size), h = canvas.lineHeight(role) * size;
    // Only centre shifts the box; with another alignment the line starts at x.
    const double left = align == HAlign::centre ? x - w / 2 : x;
    plate(canvas, Box{left, y - h / 2, left + w, y + h / 2}, color, padX, padY);
    canvas.textLine(role, text, left, y - h / 2, color, 1, size);
}

}  // namespace tk
