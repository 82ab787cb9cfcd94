#pragma once
// A canvas that only measures: every byte of text is 20 px at a role's size, a role's line
// is 48 px, and nothing drawn is kept, so it holds no memory of its own.
#include <string>
#include <string_view>

#include "draw/canvas.h"

namespace tk::test {

class MeasuringCanvas final : public Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, Color, double) override {}
    double runWidth(const TextStyle& style, std::string_view run) override { return 20.0 * run.size() * style.size; }
    double lineHeight(FontRole) override { return 48; }
    void textRun(const TextStyle&, std::string_view, double, double, Color, double) override {}
    void circleOutline(double, double, double, double, Color, double) override {}
    void rectOutline(const Box&, double, Color, double) override {}
    void thickPolyline(const ThickPolyline&, Color, double) override {}
};

}  // namespace tk::test
