#pragma once
// A canvas that keeps what was drawn, for tests of drawing: text runs with their face,
// size and colour, images with their frame and opacity, circles and rectangle outlines,
// and the order of it all. Every byte of text is 20 px wide at a role's own size.
#include <string>
#include <vector>

#include "draw/canvas.h"

namespace tk::test {

class RecordingCanvas final : public Canvas {
public:
    struct Text {
        FontRole role;
        std::string line;
        double left, top;
        Color color;
        Face face = Face::main;
        double size = 1;
        bool rightToLeft = false;
    };
    struct Image {
        std::string name;
        int frame;
        double x, y, alpha;
        Color tint;
        double scaleX = 1, scaleY = 1;
    };
    struct Circle {
        double x, y, r;
        Color color;
    };
    struct Rect {
        Box box;
        Color color;
        double alpha;
    };
    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<Circle> circles;
    std::size_t measuredBytes = 0;  // all that the text measures were asked to measure
    std::vector<Rect> rects;
    std::vector<char> order;  // 'i' image, 't' text, 'r' rectangle outline, in drawing order

    void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY, double, Color tint,
               double alpha) override {
        images.push_back({name, frame, x, y, alpha, tint, scaleX, scaleY});
        order.push_back('i');
    }
    double runWidth(const TextStyle& style, std::string_view run) override {
        measuredBytes += run.size();
        return 20.0 * style.size * static_cast<double>(run.size());
    }
    double lineHeight(FontRole) override { return 40; }
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                 double) override {
        texts.push_back({style.role, std::string(run), left, top, color, style.face, style.size, style.rightToLeft});
        order.push_back('t');
    }
    void circleOutline(double x, double y, double r, double, Color color, double) override {
        circles.push_back({x, y, r, color});
    }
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
    // Whether a text was drawn, perhaps wrapped over several lines.
    bool drewText(const std::string& text) const {
        std::string all;
        for (const auto& t : texts) all += t.line + " ";
        return all.find(text) != std::string::npos;
    }
};

}  // namespace tk::test
