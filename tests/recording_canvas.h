#pragma once
// A canvas that keeps what was drawn, for tests of drawing: text lines with their colour
// and images with their frame and opacity, rectangle outlines, and the order of it all.
// Every character is 20 px wide.
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tk::test {

class RecordingCanvas final : public Canvas {
public:
    struct Text {
        FontRole role;
        std::string line;
        double left, top;
        Color color;
    };
    struct Image {
        std::string name;
        int frame;
        double x, y, alpha;
        Color tint;
    };
    struct Rect {
        Box box;
        Color color;
        double alpha;
    };
    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<Rect> rects;
    std::vector<char> order;  // 'i' image, 't' text, 'r' rectangle outline, in drawing order

    void image(const std::string& name, int frame, double x, double y, double, double, double, Color tint,
               double alpha) override {
        images.push_back({name, frame, x, y, alpha, tint});
        order.push_back('i');
    }
    double textWidth(FontRole, std::string_view line) override { return 20.0 * static_cast<double>(line.size()); }
    double lineHeight(FontRole) override { return 40; }
    void textLine(FontRole role, std::string_view line, double left, double top, Color color, double) override {
        texts.push_back({role, std::string(line), left, top, color});
        order.push_back('t');
    }
    void circleOutline(double, double, double, double, Color, double) override {}
    void rectOutline(const Box& box, double, Color color, double alpha) override {
        rects.push_back({box, color, alpha});
        order.push_back('r');
    }
    void thickPolyline(const ThickPolyline&, Color, double) override {}

    // The last drawing of a line: the text itself, over any halo drawn under it.
    const Text* lastText(const std::string& line) const {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if (it->line == line) return &*it;
        return nullptr;
    }
    const Text* findText(const std::string& line) const {
        for (const auto& t : texts)
            if (t.line == line) return &t;
        return nullptr;
    }
};

}  // namespace tk::test
