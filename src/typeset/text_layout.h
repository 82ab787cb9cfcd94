#pragma once
// Shown texts: "#" and CR LF (and a lone CR or LF) start a new line; a text may be
// wrapped at a width; it is drawn centred or left-aligned on an anchor point.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/canvas.h"

namespace tk {

enum class HAlign { left, centre };
enum class VAlign { top, middle };

std::vector<std::string> splitLines(std::string_view text);

// Where each UTF-8 character of text ends (byte offsets), so a text is only ever cut
// between whole characters.
std::vector<std::size_t> characterEnds(std::string_view text);

// Breaks every line at blanks so that no line is wider than width (width <= 0: no
// wrapping). A word wider than width on its own is cut between characters.
std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& measure);

// The text on one line no wider than width: line breaks become blanks, and a text too
// long ends in an ellipsis (used where one line is all there is room for, like a name).
// Bytes that are not UTF-8, and control characters, show as U+FFFD.
std::string fitLine(Canvas& canvas, FontRole role, std::string_view text, double width);

// A title on a plate of a given width: at the role's size when it fits, else shrunk
// until it does, down to minSize of the role's size; only a text too wide even then is
// cut and ends in an ellipsis.
struct FittedLine {
    std::string text;
    double size = 1;  // the factor on the role's size
};
FittedLine fitTitle(Canvas& canvas, FontRole role, std::string_view text, double width, double minSize = 0.55);

// One fitted line, centred on (x, y).
void drawFittedTitle(Canvas& canvas, FontRole role, std::string_view text, double x, double y, double width,
                     Color color, double alpha = 1.0, double minSize = 0.55);

// More than a screen can show in any font: a text is laid out no further than this, so a
// name of a million characters costs no more to draw than a screenful.
inline constexpr std::size_t kMaxLaidOutBytes = 16384;

// Lays out and draws text, shown as fitLine shows it but with its line breaks kept.
// The lines text breaks into at width, as drawText lays them out (the text as shown),
// kept for the texts drawn lately: drawing them again costs no memory. Valid until the
// next call.
const std::vector<std::string>& wrappedLines(Canvas& canvas, FontRole role, std::string_view text, double width);
void drawText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign h, VAlign v,
              Color color, double alpha = 1.0, double wrapWidth = 0);

}  // namespace tk
