// Shapes and overlap, text layout, numbers, the random source and the letterbox.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "driver.h"
#include "platform/letterbox.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/shape.h"
#include "platform/text_layout.h"

namespace tk {
namespace {

TEST(Shapes, OverlapTable) {
    const Shape box = Box{0, 0, 96, 96};
    struct Case {
        const char* what;
        Shape other;
        bool overlaps;
    };
    const ThickPolyline line{{{-100, 200}, {300, 200}}, 20};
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
        EXPECT_EQ(overlaps(c.other, box), c.overlaps) << c.what << " (swapped)";
    }
    EXPECT_TRUE(overlaps(line, Circle{300, 225, 6})) << "round end of the line";
    EXPECT_FALSE(overlaps(line, Circle{300, 235, 6}));
    EXPECT_TRUE(overlaps(moved(box, 96, 0), Box{100, 10, 120, 20})) << "moved by an offset";
}

TEST(TextLayout, BreaksAtHashAndLineEnds) {
    EXPECT_EQ(splitLines("a#b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitLines("one#\r\ntwo\r\nthree"), (std::vector<std::string>{"one", "", "two", "three"}));
    EXPECT_EQ(splitLines("x\ny\rz"), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(splitLines(""), (std::vector<std::string>{""}));
}

TEST(TextLayout, WrapsAtBlanksAndCutsLongWords) {
    auto width = [](std::string_view s) { return 10.0 * static_cast<double>(s.size()); };  // 10 px a byte
    EXPECT_EQ(wrapLines("aaa bbb ccc", 75, width), (std::vector<std::string>{"aaa bbb", "ccc"}));
    EXPECT_EQ(wrapLines("aaa#bbb ccc", 0, width), (std::vector<std::string>{"aaa", "bbb ccc"}));
    EXPECT_EQ(wrapLines("abcdefghij", 40, width), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // A cut never splits a UTF-8 character: "é" is two bytes.
    for (const auto& piece : wrapLines("\xc3\xa9\xc3\xa9\xc3\xa9", 30, width))
        EXPECT_EQ(piece.size() % 2, 0u) << piece;
}

TEST(Numbers, ToleranceTruthAndTextForm) {
    double sum = 0;
    for (int i = 0; i < 10; ++i) sum += 0.1;
    EXPECT_TRUE(nearlyEqual(sum, 1));
    EXPECT_FALSE(nearlyEqual(1.001, 1));
    EXPECT_TRUE(truthy(0.51));
    EXPECT_FALSE(truthy(0.5));
    EXPECT_EQ(formatNumber(3), "3");
    EXPECT_EQ(formatNumber(-2), "-2");
    EXPECT_EQ(formatNumber(2.5), "2.50");
    EXPECT_EQ(formatNumber(sum), "1");
    int out = -1;
    EXPECT_TRUE(wholeIn(5.0000001, 1, 6, out));
    EXPECT_EQ(out, 5);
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
        b.realBelow(10);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(a.intIn(3, 3), 3);
}

TEST(Letterbox, PointerLandsWhereTheLayoutIsDrawn) {
    struct Case {
        double winW, winH, wx, wy, lx, ly;
    };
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

}  // namespace
}  // namespace tk
