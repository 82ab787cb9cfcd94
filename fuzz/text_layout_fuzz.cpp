// Any bytes as a shown text: laying it out keeps every character, never splits one,
// never makes a line wider than asked unless one character is, and what is drawn is
// valid UTF-8.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "typeset/text_layout.h"
#include "typeset/text_runs.h"
#include "typeset/utf8.h"

namespace {

// Widths that differ by byte, so that wrapping and fitting are put to work.
double widthOf(std::string_view s) {
    double w = 0;
    for (unsigned char c : s) w += 4 + (c % 13);
    return w;
}

class MeasuringCanvas final : public tk::Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, tk::Color, double) override {}
    double runWidth(const tk::TextStyle&, std::string_view s) override { return widthOf(s); }
    double lineHeight(tk::FontRole) override { return 30; }
    void textRun(const tk::TextStyle&, std::string_view line, double, double, tk::Color, double) override {
        tk::fuzz::check(tk::isValidUtf8(line), "a drawn line is not UTF-8");
        tk::fuzz::check(line.find('\0') == std::string_view::npos, "a drawn line holds a NUL");
    }
    void circleOutline(double, double, double, double, tk::Color, double) override {}
    void rectOutline(const tk::Box&, double, tk::Color, double) override {}
    void thickPolyline(const tk::ThickPolyline&, tk::Color, double) override {}
};

std::string withoutBreaksAndBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '#' && c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const double width = data[0] * 4.0;  // 0: no wrapping
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto ends = tk::characterEnds(text);
    for (std::size_t k = 0; k < ends.size(); ++k)
        tk::fuzz::check(ends[k] > (k ? ends[k - 1] : 0) && ends[k] <= text.size(), "character ends out of order");
    tk::fuzz::check(ends.empty() ? text.empty() : ends.back() == text.size(), "characters do not cover the text");

    // Cut into runs of one face, a line keeps every byte, whatever order they show in.
    std::size_t inRuns = 0;
    for (const auto& run : tk::splitRuns(text)) {
        tk::fuzz::check(!run.text.empty(), "an empty run");
        inRuns += run.text.size();
    }
    tk::fuzz::check(inRuns == text.size(), "runs lost or added bytes");

    const auto lines = tk::wrapLines(text, width, widthOf);
    std::string joined;
    for (const auto& line : lines) {
        joined += line;
        if (width > 0 && widthOf(line) > width)
            tk::fuzz::check(tk::characterEnds(line).size() == 1, "a line is wider than asked");
    }
    tk::fuzz::check(withoutBreaksAndBlanks(joined) == withoutBreaksAndBlanks(text), "wrapping lost or added characters");

    const std::string shown = tk::shownText(text);
    tk::fuzz::check(tk::isValidUtf8(shown), "the shown text is not UTF-8");

    MeasuringCanvas canvas;
    const std::string fitted = tk::fitLine(canvas, tk::FontRole::playerName, text, width);
    tk::fuzz::check(tk::isValidUtf8(fitted), "a fitted line is not UTF-8");
    tk::fuzz::check(widthOf(fitted) <= width || fitted == "\xE2\x80\xA6", "a fitted line is wider than asked");
    tk::drawText(canvas, tk::FontRole::message, text, 960, 540, tk::HAlign::centre, tk::VAlign::middle,
                 tk::colors::white, 1, width);
    return 0;
}
