#include "typeset/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "typeset/utf8.h"

namespace tk {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '#' || ch == '\n') {
            lines.emplace_back();
        } else if (ch == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
            lines.emplace_back();
        } else {
            lines.back() += ch;
        }
    }
    return lines;
}

namespace {

// Length of the UTF-8 sequence that starts at s[i], never past the end.
std::size_t charLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) n = s.size() - i;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;
    return n;
}

}  // namespace

std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        i += charLength(text, i);
        ends.push_back(i);
    }
    return ends;
}

namespace {

// Cuts a word wider than width between characters; all pieces but the last go to out,
// the last one is given back, as the start of the next line.
std::string cutLongWord(const std::string& word, double width,
                        const std::function<double(std::string_view)>& measure, std::vector<std::string>& out) {
    std::string piece;
    std::size_t from = 0;
    for (const std::size_t end : characterEnds(word)) {
        const std::string next = piece + word.substr(from, end - from);
        if (!piece.empty() && measure(next) > width) {
            out.push_back(piece);
            piece = word.substr(from, end - from);
        } else {
            piece = next;
        }
        from = end;
    }
    return piece;
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(text)) {
        if (width <= 0 || measure(line) <= width) {
            out.push_back(line);
            continue;
        }
        std::string current;
        std::size_t pos = 0;
        while (pos <= line.size()) {
            std::size_t blank = line.find(' ', pos);
            if (blank == std::string::npos) blank = line.size();
            const std::string word = line.substr(pos, blank - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (measure(candidate) <= width) {
                current = candidate;
            } else {
                if (!current.empty()) out.push_back(current);
                current = measure(word) <= width ? word : cutLongWord(word, width, measure, out);
            }
            pos = blank + 1;
        }
        out.push_back(current);
    }
    return out;
}

namespace {

// The first max bytes of text, or fewer so that no character is cut.
std::string_view firstBytes(std::string_view text, std::size_t max) {
    std::size_t cut = std::min(text.size(), max);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

}  // namespace

std::string fitLine(Canvas& canvas, FontRole role, std::string_view text, double width) {
    // No more than a few dozen characters can fit, so a very long text is cut first.
    const std::size_t cut = firstBytes(text, 256).size();
    std::string line = shownText(text.substr(0, cut));
    for (char& ch : line)
        if (ch == '#' || ch == '\n' || ch == '\r') ch = ' ';
    if (cut == text.size() && canvas.textWidth(role, line) <= width) return line;
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::vector<std::size_t> ends = characterEnds(line);
    std::size_t lo = 0, hi = ends.size();  // the number of characters that fit
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (canvas.textWidth(role, line.substr(0, ends[mid - 1]) + ellipsis) <= width) lo = mid;
        else hi = mid - 1;
    }
    return line.substr(0, lo ? ends[lo - 1] : 0) + ellipsis;
}

FittedLine fitTitle(Canvas& canvas, FontRole role, std::string_view text, double width, double minSize) {
    // A title shows no more than a line of the smallest size can hold.
    std::string line = shownText(firstBytes(text, 1024));
    for (char& ch : line)
        if (ch == '#' || ch == '\n' || ch == '\r') ch = ' ';
    const double full = canvas.textWidth(role, line);
    if (full <= width || width <= 0) return {line, 1};
    // Sizes go in steps of 1/64, so a front end opens few sizes of a font.
    auto step = [](double s) { return std::floor(s * 64) / 64; };
    double size = std::max(minSize, step(width / full));
    while (size > minSize && canvas.textWidth(role, line, size) > width) size = std::max(minSize, size - 1.0 / 64);
    if (canvas.textWidth(role, line, size) <= width) return {line, size};
    // Even the smallest size is too wide: the text is cut to what fits, at that size.
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::vector<std::size_t> ends = characterEnds(line);
    std::size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (canvas.textWidth(role, line.substr(0, ends[mid - 1]) + ellipsis, size) <= width) lo = mid;
        else hi = mid - 1;
    }
    return {line.substr(0, lo ? ends[lo - 1] : 0) + ellipsis, size};
}

void drawFittedTitle(Canvas& canvas, FontRole role, std::string_view text, double x, double y, double width,
                     Color color, double alpha, double minSize) {
    const FittedLine fitted = fitTitle(canvas, role, text, width, minSize);
    if (fitted.text.empty()) return;
    const double w = canvas.textWidth(role, fitted.text, fitted.size);
    const double h = canvas.lineHeight(role) * fitted.size;
    canvas.textLine(role, fitted.text, x - w / 2, y - h / 2, color, alpha, fitted.size);
}

namespace {

// The lines of the texts wrapped lately, so that a text drawn again, frame after frame,
// is not laid out again (and costs no memory). A text is known again by the canvas, the
// role, the width and its own width on that canvas, which changes with the canvas's
// scale.
struct Wrapped {
    const Canvas* canvas = nullptr;
    FontRole role = FontRole::message;
    double width = 0, measured = 0;
    std::string text;
    std::vector<std::string> lines;
    std::uint64_t used = 0;
};
constexpr std::size_t kWrappedKept = 16;
thread_local std::array<Wrapped, kWrappedKept> wrapped;
thread_local std::uint64_t wrapClock = 0;

}  // namespace

const std::vector<std::string>& wrappedLines(Canvas& canvas, FontRole role, std::string_view text, double width) {
    const std::string_view laid = firstBytes(text, kMaxLaidOutBytes);
    const double measured = canvas.textWidth(role, laid);
    Wrapped* oldest = &wrapped[0];
    for (Wrapped& w : wrapped) {
        if (w.canvas == &canvas && w.role == role && w.width == width && w.measured == measured && w.text == laid) {
            w.used = ++wrapClock;
            return w.lines;
        }
        if (w.used < oldest->used) oldest = &w;
    }
    const std::string shown = shownText(laid);
    *oldest = {&canvas, role, width, measured, std::string(laid),
               wrapLines(shown, width, [&](std::string_view s) { return canvas.textWidth(role, s); }), ++wrapClock};
    return oldest->lines;
}

void drawText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign h, VAlign v,
              Color color, double alpha, double wrapWidth) {
    // One line as it stands that fits: drawn as the general case below would, without
    // building the lines (nearly every text of a frame, so a frame costs no memory).
    if (firstBytes(text, kMaxLaidOutBytes).size() == text.size() && text.find_first_of("#\n\r") == std::string_view::npos &&
        showsAsIs(text)) {
        const double w = canvas.textWidth(role, text);
        if (wrapWidth <= 0 || w <= wrapWidth) {
            const double lh = canvas.lineHeight(role);
            const double top = v == VAlign::middle ? y - lh / 2 : y;
            if (!text.empty()) canvas.textLine(role, text, h == HAlign::centre ? x - w / 2 : x, top, color, alpha);
            return;
        }
    }
    const auto& lines = wrappedLines(canvas, role, text, wrapWidth);
    const double lh = canvas.lineHeight(role);
    double top = v == VAlign::middle ? y - lh * static_cast<double>(lines.size()) / 2 : y;
    for (const auto& line : lines) {
        const double left = h == HAlign::centre ? x - canvas.textWidth(role, line) / 2 : x;
        if (!line.empty()) canvas.textLine(role, line, left, top, color, alpha);
        top += lh;
    }
}

}  // namespace tk
