#include "look/plated_text.h"

#include <algorithm>

#include "platform/panel_face.h"

namespace tk {

void drawPlatedText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign align,
                    Color color, double padX, double padY, double size) {
    constexpr Color kDarkPlate{20, 10, 5}, kPalePlate{255, 246, 222}, kRim{214, 160, 60};
    if (text.empty()) return;
    const double w = canvas.textWidth(role, text, size), h = canvas.lineHeight(role) * size;
    const double left = align == HAlign::centre ? x - w / 2 : x;
    const Color plate = contrastRatio(color, kDarkPlate) >= contrastRatio(color, kPalePlate) ? kDarkPlate : kPalePlate;
    // Round corners no larger than a third of the padding's reach leave the box whole.
    const double radius = std::min(18.0, 3 * std::min(padX, padY));
    drawRoundedPlate(canvas, Box{left - padX, y - h / 2 - padY, left + w + padX, y + h / 2 + padY}, radius, 4, plate,
                     kRim);
    canvas.textLine(role, text, left, y - h / 2, color, 1, size);
}

}  // namespace tk
