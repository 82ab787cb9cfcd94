#pragma once
// The canvas on an HTML canvas's 2D context. The browser draws the SVG art itself, at
// the screen's real resolution, and the text in the font roles' faces; measuring asks
// the same context and is cached, since the core's text layout measures often. A frame
// is handed to JavaScript as its draw list in one call (present); the Canvas calls,
// one crossing into JavaScript each, draw the same and are kept for comparing the two.
#include <array>
#include <string>
#include <unordered_map>

#include "platform/canvas.h"
#include "platform/draw_list.h"
#include "platform/font_roles.h"
#include "platform/letterbox.h"

namespace tk {

class WebCanvas final : public Canvas {
public:
    // Follows the canvas's size in device pixels.
    void resize(double pixelWidth, double pixelHeight);
    const Letterbox& letterbox() const { return box_; }

    // Draws a whole frame with one call into JavaScript.
    void present(const DrawList& frame);
    // Starts a frame drawn call by call.
    void beginFrame();

    void image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY, double angle,
               Color tint, double alpha) override;
    double runWidth(const TextStyle& style, std::string_view run) override;
    double lineHeight(FontRole role) override;
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color color,
                 double alpha) override;
    void circleOutline(double cx, double cy, double r, double thickness, Color color, double alpha) override;
    void rectOutline(const Box& box, double thickness, Color color, double alpha) override;
    void thickPolyline(const ThickPolyline& line, Color color, double alpha) override;

private:
    static constexpr std::size_t kCachedWidths = 4096;  // per role; then the cache starts over

    Letterbox box_;
    // Per role, by face, size and direction with the run (the font is part of the key).
    std::array<std::unordered_map<std::string, double>, kFontRoleCount> widths_;
    std::array<double, kFontRoleCount> lineHeights_{};
};

// The draw record's layout, for JavaScript to read the records in place, as JSON.
std::string drawRecordLayoutJson();

}  // namespace tk
