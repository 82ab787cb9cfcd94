#pragma once
// The canvas on an HTML canvas's 2D context. The browser draws the SVG art itself, at
// the screen's real resolution, and the text in the font roles' faces; measuring asks
// the same context and is cached, since the core's text layout measures often. A frame
// is handed to JavaScript as its draw list in one call (present); the Canvas calls,
// one crossing into JavaScript each, draw the same and are kept for comparing the two.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/changed_areas.h"
#include "draw/draw_list.h"
#include "typeset/font_roles.h"
#include "draw/letterbox.h"
#include "draw/present_step.h"
#include "typeset/text_width_cache.h"

namespace tk {

class WebCanvas final : public Canvas {
public:
    // Follows the canvas's size in device pixels.
    void resize(double pixelWidth, double pixelHeight);
    const Letterbox& letterbox() const { return box_; }
    double pixelWidth() const { return pixelWidth_; }
    double pixelHeight() const { return pixelHeight_; }

    // Draws a frame with one call into JavaScript: only the areas given (the canvas's
    // pixels, PresentStep::pixelAreas) are drawn again, with the records that reach into
    // them, or the whole canvas.
    void present(const DrawList& frame, bool whole, std::span<const PixelBox> areas);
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
    Letterbox box_;
    double pixelWidth_ = 1, pixelHeight_ = 1;
    TextWidthCache widths_;
    std::array<double, kFontRoleCount> lineHeights_{};
    // Per record drawn over the kept picture, where it may paint in device pixels (left,
    // top, right, bottom), and the areas drawn again: kept between frames, so drawing a
    // frame allocates nothing once they have grown.
    std::vector<float> recordBoxes_;
    std::array<float, 4 * ChangedAreas::kMaxBoxes> areaBoxes_{};
};

// The draw record's layout, for JavaScript to read the records in place, as JSON.
std::string drawRecordLayoutJson();

}  // namespace tk
