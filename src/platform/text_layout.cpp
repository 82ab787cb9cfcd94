/*
 * Breaks text into lines and draws them on a canvas, measuring widths through a callback or the
 * canvas itself. drawText passes its text to wrapLines, which first takes the explicit breaks from
 * splitLines and then fills lines word by word, handing a word wider than a line to cutLongWord.
 * fitLine is a separate path that keeps one line and ends it in an ellipsis. Both paths step
 * through text with charLength, so a cut falls between UTF-8 sequences.
 */
#include "platform/text_layout.h"

#include <algorithm>

namespace tk {

std::vector<std::string> splitLines(std::string_view text) {
    // Starts with one open line, so empty text gives one empty line and a trailing break gives an
    // empty last line: "a#" becomes "a" and "".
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
    // A sequence broken off early ends before the first byte that doesn't continue it: E2 followed
    // by 'A' counts as 1, and 'A' is then read on its own.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return k;
    return n;
}

void cutLongWord(std::string_view word, double width, const std::function<double(std::string_view)>& measure,
                 std::vector<std::string>& out) {
    std::string piece;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = charLength(word, i);
        const std::string next = piece + std::string(word.substr(i, n));
        // A piece takes at least one character even if that alone is wider than width, so the loop
        // always advances and out gets at least one piece.
        if (!piece.empty() && measure(next) > width) {
            out.push_back(piece);
            piece = std::string(word.substr(i, n));
        } else {
            piece = next;
        }
        i += n;
    }
    out.push_back(piece);
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, double width,
                                   const std::function<double(std::string_view)>& measure) {
    std::vector<std::string> out;
    for (const std::string& line : splitLines(text)) {
        // A width of zero or less turns wrapping off; a line that fits keeps its blanks as they
        // are.
        if (width <= 0 || measure(line) <= width) {
            out.push_back(line);
            continue;
        }
        std::string current;
        std::size_t pos = 0;
        // The <= lets a line that ends in a blank yield a last empty word; after the last word pos
        // becomes size + 1 and the loop ends.
        while (pos <= line.size()) {
            std::size_t blank = line.find(' ', pos);
            if (blank == std::string::npos) blank = line.size();
            const std::string word = line.substr(pos, blank - pos);
            const std::string candidate = current.empty() ? word : current + " " + word;
            if (measure(candidate) <= width) {
                current = candidate;
            } else if (current.empty()) {
                std::vector<std::string> pieces;
                cutLongWord(word, width, measure, pieces);
                // The last piece stays open as the current line, so the next word can still join
                // it.
                for (std::size_t k = 0; k + 1 < pieces.size(); ++k) out.push_back(pieces[k]);
                current = pieces.back();
            } else {
                out.push_back(current);
                if (measure(word) <= width) {
                    current = word;
                } else {
                    std::vector<std::string> pieces;
                    cutLongWord(word, width, measure, pieces);
                    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) out.push_back(pieces[k]);
                    current = pieces.back();
                }
            }
            pos = blank + 1;
        }
        out.push_back(current);
    }
    return out;
}

std::string fitLine(Canvas& canvas, FontRole role, std::string_view text, double width) {
    // No more than a few dozen characters can fit, so a very long text is cut first.
    std::size_t cut = std::min<std::size_t>(text.size(), 256);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string line(text.substr(0, cut));
    for (char& ch : line)
        if (ch == '#' || ch == '\n' || ch == '\r') ch = ' ';
    // A text cut above needs the ellipsis even when the remaining part fits.
    if (cut == text.size() && canvas.textWidth(role, line) <= width) return line;
    const std::string ellipsis = "\xE2\x80\xA6";
    // Whole characters only: the ends of the UTF-8 sequences.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < line.size();) {
        i += charLength(line, i);
        ends.push_back(i);
    }
    std::size_t lo = 0, hi = ends.size();  // the number of characters that fit
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress: with lo 2 and hi 3, mid is 3, while rounding
        // down would give 2 again and never end.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (canvas.textWidth(role, line.substr(0, ends[mid - 1]) + ellipsis) <= width) lo = mid;
        else hi = mid - 1;
    }
    // When not even one character fits beside it, the ellipsis is returned alone, whatever its
    // width.
    return line.substr(0, lo ? ends[lo - 1] : 0) + ellipsis;
}

void drawText(Canvas& canvas, FontRole role, std::string_view text, double x, double y, HAlign h, VAlign v,
              Color color, double alpha, double wrapWidth) {
    const auto lines = wrapLines(text, wrapWidth, [&](std::string_view s) { return canvas.textWidth(role, s); });
    const double lh = canvas.lineHeight(role);
    // Centres the whole block on y: three lines of height 40 at y 500 start at 440, 480 and 520.
    double top = v == VAlign::middle ? y - lh * static_cast<double>(lines.size()) / 2 : y;
    for (const auto& line : lines) {
        const double left = h == HAlign::centre ? x - canvas.textWidth(role, line) / 2 : x;
        if (!line.empty()) canvas.textLine(role, line, left, top, color, alpha);
        top += lh;
    }
}

}  // namespace tk
