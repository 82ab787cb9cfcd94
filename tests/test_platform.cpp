// Shapes and overlap, text layout, numbers, the random source and the letterbox.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "driver.h"
#include "recording_canvas.h"
#include "draw/assets.h"
#include "draw/letterbox.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "draw/shape.h"
#include "typeset/text_layout.h"
#include "typeset/text_width_cache.h"

namespace tk {
namespace {

// Exercises the platform helpers on their own, with no window: shape overlap, line breaking, the
// width cache, SVG text, number helpers, seeded draws and the mapping between window and layout.
// Each test builds its own objects, so none depends on another having run. Many are tables walked
// by one loop, whose failure message names the row. Text widths come from a lambda or from a
// recording canvas, which also counts the bytes it was asked to measure.
TEST(Shapes, OverlapTable) {
    const Shape box = Box{0, 0, 96, 96};
    struct Case {
        const char* what;
        Shape other;
        bool overlaps;
    };
    const ThickPolyline line{{{-100, 200}, {300, 200}}, 20};
    // Sharing an edge is not an overlap. The circle at 110, 110 has its centre about 19.8 from the
    // corner at 96, 96, more than its radius of 15, so testing its bounding square would wrongly
    // report a hit.
    const Case cases[] = {
        {"box inside", Box{10, 10, 20, 20}, true},
        {"box touching an edge", Box{96, 0, 192, 96}, false},
        {"box one pixel in", Box{95, 0, 192, 96}, true},
        {"circle near the corner but outside", Circle{110, 110, 15}, false},
        {"circle reaching the side", Circle{110, 48, 15}, true},
        {"line far below", line, false},
        {"line through", ThickPolyline{{{-50, 48}, {150, 48}}, 5}, true},
        {"line passing 10 below with half width 12", ThickPolyline{{{-50, 106}, {150, 106}}, 12}, true},
        {"line passing 10 below with half width 8", ThickPolyline{{{-50, 106}, {150, 106}}, 8}, false},
        {"nothing", NoShape{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlaps(box, c.other), c.overlaps) << c.what;
        // Each pair is asked both ways round, because the answer may not depend on which shape
        // comes first.
        EXPECT_EQ(overlaps(c.other, box), c.overlaps) << c.what << " (swapped)";
    }
    // The number in a ThickPolyline is half its width. The line ends at 300, 200, so it meets a
    // circle of radius 6 up to 20 + 6 = 26 away: 25 is a hit, 35 is a miss.
    EXPECT_TRUE(overlaps(line, Circle{300, 225, 6})) << "round end of the line";
    EXPECT_FALSE(overlaps(line, Circle{300, 235, 6}));
    // Moved by 96 the box spans 96 to 192 and covers the small one; unmoved it would end at 96,
    // short of 100.
    EXPECT_TRUE(overlaps(moved(box, 96, 0), Box{100, 10, 120, 20})) << "moved by an offset";
}

TEST(TextLayout, BreaksAtHashAndLineEnds) {
    EXPECT_EQ(splitLines("a#b"), (std::vector<std::string>{"a", "b"}));
    // The hash and the CR LF after it are two breaks, which leaves an empty line between them,
    // while a CR LF pair alone is one break.
    EXPECT_EQ(splitLines("one#\r\ntwo\r\nthree"), (std::vector<std::string>{"one", "", "two", "three"}));
    EXPECT_EQ(splitLines("x\ny\rz"), (std::vector<std::string>{"x", "y", "z"}));
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(splitLines(""), (std::vector<std::string>{""}));
}

TEST(TextLayout, WrapsAtBlanksAndCutsLongWords) {
    auto width = [](std::string_view s) { return 10.0 * static_cast<double>(s.size()); };  // 10 px a byte
    // "aaa bbb" takes 70 of the 75 px; with " ccc" it would take 110. The blank at the break is
    // dropped.
    EXPECT_EQ(wrapLines("aaa bbb ccc", 75, width), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // A width of 0 turns wrapping off, so only the hash breaks the text.
    EXPECT_EQ(wrapLines("aaa#bbb ccc", 0, width), (std::vector<std::string>{"aaa", "bbb ccc"}));
    // A word with no blank to break at is cut into pieces that fit: 40 px hold four bytes.
    EXPECT_EQ(wrapLines("abcdefghij", 40, width), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // A cut never splits a UTF-8 character: "é" is two bytes.
    for (const auto& piece : wrapLines("\xc3\xa9\xc3\xa9\xc3\xa9", 30, width))
        EXPECT_EQ(piece.size() % 2, 0u) << piece;
}

TEST(TextLayout, ShowsBrokenBytesAsReplacementsAndLaysOutOnlyWhatCanShow) {
    test::RecordingCanvas canvas;
    // The explicit length of 9 keeps the NUL and what follows it; without it the string would stop
    // at the "b". The C3 byte starts a two-byte character that the hash leaves unfinished.
    const std::string broken("a\xFF" "b\0c\xC3#d\x01", 9);
    drawText(canvas, FontRole::message, broken, 0, 0, HAlign::left, VAlign::top, colors::white);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].line, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD");
    EXPECT_EQ(canvas.texts[1].line, "d\xEF\xBF\xBD");
    // Fitting to a single line turns the break into a blank instead of starting a second line.
    EXPECT_EQ(fitLine(canvas, FontRole::message, broken, 1000), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD d\xEF\xBF\xBD");

    // A text of a million characters, wrapped or not, is laid out only as far as a
    // screen could show it.
    for (double wrap : {0.0, 800.0}) {
        test::RecordingCanvas big;
        drawText(big, FontRole::message, std::string(1 << 20, 'x'), 960, 540, HAlign::centre, VAlign::middle,
                 colors::white, 1, wrap);
        // The text has 1,048,576 bytes, so measuring it in full twice would already exceed this
        // limit.
        EXPECT_LT(big.measuredBytes, 2000000u) << wrap;
        std::size_t drawn = 0;
        for (const auto& t : big.texts) drawn += t.line.size();
        EXPECT_LE(drawn, kMaxLaidOutBytes) << wrap;
        // The lower bound keeps a layout that draws next to nothing from passing the two limits
        // above.
        EXPECT_GT(drawn, 1000u) << wrap;
    }
}

TEST(TextWidthCache, GivesWhatWasMeasuredPerFontAndText) {
    TextWidthCache cache;
    EXPECT_FALSE(cache.find(1, "Gooi"));
    cache.store(1, "Gooi", 81.5);
    cache.store(2, "Gooi", 64);
    // The key is the exact text together with the font, so the trailing blank makes this a
    // separate entry.
    cache.store(1, "Gooi ", 90);
    cache.store(1, "", 0);
    EXPECT_EQ(cache.find(1, "Gooi"), 81.5);
    EXPECT_EQ(cache.find(2, "Gooi"), 64);  // the same text in another font
    EXPECT_EQ(cache.find(1, "Gooi "), 90);
    EXPECT_EQ(cache.find(1, ""), 0);
    EXPECT_FALSE(cache.find(3, "Gooi"));
    // Storing under a key that is already there replaces its width.
    cache.store(1, "Gooi", 82);  // measured again after all
    EXPECT_EQ(cache.find(1, "Gooi"), 82);
    cache.clear();
    EXPECT_FALSE(cache.find(1, "Gooi"));
    EXPECT_EQ(cache.size(), 0u);
}

TEST(TextWidthCache, StaysBoundedAndKeepsWhatIsStillAskedFor) {
    TextWidthCache cache(8);
    cache.store(0, "title", 300);
    for (int i = 0; i < 1000; ++i) {
        // A thousand different texts go through a cache made for 8, and each is stored once and
        // not asked for again inside the loop, unlike the title.
        cache.store(0, "line " + std::to_string(i), i);
        ASSERT_LE(cache.size(), cache.capacity());
        // A text every frame asks for outlives all the generations of the others.
        ASSERT_EQ(cache.find(0, "title"), 300) << i;
    }
    EXPECT_EQ(cache.find(0, "line 999"), 999);
    EXPECT_FALSE(cache.find(0, "line 0"));  // long forgotten
}

TEST(SvgText, ACheapLookFindsFilesCutShortOrOfAnotherKind) {
    const std::string good = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 96\">"
                             "<rect width=\"96\" height=\"96\"/></svg>\n";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    // The picture cut short loses its closing tag. The last row guards against finding "width"
    // inside a longer attribute name.
    const Case cases[] = {
        {"a whole picture", good, true},
        {"sized by width and height", "<svg width=\"40px\" height='30'><g/></svg>", true},
        {"cut short", good.substr(0, good.size() - 8), false},
        {"no size", "<svg xmlns=\"x\"><g/></svg>", false},
        {"a size of nothing", "<svg viewBox=\"0 0 0 96\"><g/></svg>", false},
        {"not a picture", "PNG\x89 binary", false},
        {"empty", "", false},
        {"a name that only ends in width", "<svg strokewidth=\"3\" height=\"3\"></svg>", false},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(looksLikeCompleteSvg(c.text, reason), c.ok) << c.what;
        // The reason must be empty for a good picture and filled for a bad one, so callers can
        // rely on either sign.
        EXPECT_EQ(reason.empty(), c.ok) << c.what;
    }
}

TEST(SvgText, ABandOfAPictureIsADocumentOfItsOwnRows) {
    // These per cents do no harm to a cut: by default a gradient's coordinates refer to the shape
    // it fills, not to the viewport.
    const std::string picture =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1920 1080\" width=\"1920\" height=\"1080\">\n"
        "<linearGradient id=\"g\" x1=\"0%\" y2=\"100%\"><stop offset=\"50%\"/></linearGradient>"
        "<rect width=\"1920\" height=\"1080\" fill=\"url(#g)\"/></svg>";
    ASSERT_EQ(svgSize(picture), std::make_pair(1920.0, 1080.0));
    // The numbers are the band's top row, its height and the picture's width, as the viewBox
    // expected below shows.
    const auto band = svgBand(picture, 360, 360, 1920);
    ASSERT_TRUE(band);
    EXPECT_NE(band->find("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 360 1920 360\" width=\"1920\" "
                         "height=\"360\">"),
              std::string::npos)
        << *band;
    // Only the root tag is searched, up to its first closing bracket, since the shapes inside
    // rightly keep their 1080.
    EXPECT_EQ(band->substr(0, band->find('>')).find("1080"), std::string::npos) << "the old size is gone";
    EXPECT_NE(band->find("<rect width=\"1920\" height=\"1080\""), std::string::npos) << "the shapes stay";
    EXPECT_EQ(svgSize(*band), std::nullopt) << "its viewBox does not start at 0 0";

    // Pictures that cannot be cut: their per cent would be taken of the band.
    const char* uncut[] = {
        "<svg viewBox=\"0 0 10 10\"><rect width=\"100%\" height=\"50%\"/></svg>",
        "<svg viewBox=\"0 0 10 10\"><linearGradient gradientUnits=\"userSpaceOnUse\" y2=\"100%\"/></svg>",
        "<svg viewBox=\"5 0 10 10\"></svg>",
        "<svg viewBox=\"0 0 10 10\" width=\"20\" height=\"20\"></svg>",
        "<svg viewBox=\"0 0 10 10\" width=\"100%\" height=\"10\"></svg>",
    };
    // The last three are refused for their root tag: the viewBox starts at 5, the size of 20
    // differs from the viewBox's 10, or the width is a per cent.
    for (const char* text : uncut) EXPECT_FALSE(svgBand(text, 0, 5, 10)) << text;
}

TEST(Numbers, ToleranceTruthAndTextForm) {
    double sum = 0;
    // Ten additions of 0.1 end just below 1 in binary floating point, so a plain comparison with 1
    // would fail.
    for (int i = 0; i < 10; ++i) sum += 0.1;
    EXPECT_TRUE(nearlyEqual(sum, 1));
    EXPECT_FALSE(nearlyEqual(1.001, 1));
    EXPECT_TRUE(truthy(0.51));
    // The limit itself counts as false; a value has to lie above one half.
    EXPECT_FALSE(truthy(0.5));
    EXPECT_EQ(formatNumber(3), "3");
    EXPECT_EQ(formatNumber(-2), "-2");
    EXPECT_EQ(formatNumber(2.5), "2.50");
    // The whole-number form is chosen with a tolerance too, otherwise this sum would print as
    // "1.00".
    EXPECT_EQ(formatNumber(sum), "1");
    int out = -1;
    EXPECT_TRUE(wholeIn(5.0000001, 1, 6, out));
    EXPECT_EQ(out, 5);
    // NaN, infinity and 1e308 have no int value, so they must be turned away before any
    // conversion; the others are out of range or not whole.
    for (double bad : {double(NAN), double(INFINITY), 1e308, -3.0, 2.5, 9.0}) EXPECT_FALSE(wholeIn(bad, 1, 6, out)) << bad;
}

TEST(RandomSource, SeededDrawsRepeatAndCoverTheirRange) {
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int v = a.intIn(1, 6);
        EXPECT_EQ(v, b.intIn(1, 6));
        seen.insert(v);
        const double r = a.realBelow(10);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 10);
        // The second source makes the same draw and drops it, to stay in step with the first for
        // the next comparison.
        b.realBelow(10);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a.intIn(3, 3), 3);
}

TEST(Letterbox, PointerLandsWhereTheLayoutIsDrawn) {
    struct Case {
        double winW, winH, wx, wy, lx, ly;
    };
    // The layout is 1920 by 1080, and the tighter side sets the scale. A 2000 by 1080 window keeps
    // scale 1 and leaves (2000 - 1920) / 2 = 40 px on each side.
    const Case cases[] = {
        {1920, 1080, 960, 540, 960, 540},   // exact size
        {1280, 720, 0, 0, 0, 0},            // same aspect, smaller
        {1280, 720, 1280, 720, 1920, 1080},
        {3840, 2160, 2656, 992, 1328, 496},  // 4K: the die
        {2000, 1080, 40, 540, 0, 540},      // wider: bars left and right of 40 px
        {1920, 1440, 960, 180, 960, 0},     // taller: bars above and below of 180 px
        {100, 1000, 0, 500, 0, 540},        // tiny and very tall
        {10000, 200, 5000, 100, 960, 540},  // very wide
    };
    for (const auto& c : cases) {
        const Letterbox l = Letterbox::fit(c.winW, c.winH);
        const Point p = l.toLayout(c.wx, c.wy);
        EXPECT_NEAR(p.x, c.lx, 1e-6) << c.winW << "x" << c.winH;
        EXPECT_NEAR(p.y, c.ly, 1e-6) << c.winW << "x" << c.winH;
        const Point back = l.toWindow(p.x, p.y);
        EXPECT_NEAR(back.x, c.wx, 1e-6);
        EXPECT_NEAR(back.y, c.wy, 1e-6);
    }
    const Letterbox none = Letterbox::fit(0, 0);
    EXPECT_GT(none.scale, 0) << "a window of no size never divides by zero";
}

// A portrait window shows the picture turned clockwise, as large as it fits lying on its
// side: the layout's top-left corner in the window's top-right corner, the die where it
// is drawn, and every point back where it came from.
TEST(Letterbox, ATurnedPictureTakesTouchesWhereItIsDrawn) {
    const double w = 720, h = 1280;
    // The sides are passed swapped, so the fit is that of a 1280 by 720 window, with scale 2/3 and
    // no bars.
    const Letterbox l = Letterbox::fit(h, w);  // the picture lies along the window's height
    struct Case {
        double lx, ly, wx, wy;
    };
    const Case cases[] = {
        {0, 0, 720, 0},          // top-left of the layout: the window's top-right
        {1920, 1080, 0, 1280},   // bottom-right: the window's bottom-left
        {960, 540, 360, 640},    // the centre stays the centre
        {1328, 496, 720 - 496 * l.scale, 1328 * l.scale},  // the die
    };
    for (const auto& c : cases) {
        // Turning maps x, y to w - y, x. The die is at about 885.3, 330.7 before the turn and at
        // 389.3, 885.3 after it.
        const Point shown = turned(l.toWindow(c.lx, c.ly), w);
        EXPECT_NEAR(shown.x, c.wx, 1e-6) << c.lx << "," << c.ly;
        EXPECT_NEAR(shown.y, c.wy, 1e-6) << c.lx << "," << c.ly;
        // The way back undoes the steps in reverse order: first the turn, then the letterbox.
        const Point back = l.toLayout(unturned(shown, w).x, unturned(shown, w).y);
        EXPECT_NEAR(back.x, c.lx, 1e-6);
        EXPECT_NEAR(back.y, c.ly, 1e-6);
    }
}

}  // namespace
}  // namespace tk
