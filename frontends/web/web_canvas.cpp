/*
 * Carries drawing and text measuring from C++ to the window.tkWeb object in JavaScript, which must
 * exist before any of these calls is made. A frame goes over either whole, as pointers to its
 * records, texts and points in one present call, or shape by shape after beginFrame. Both ways use
 * the letterbox that resize last computed. Measured widths and line heights are kept on this side,
 * so repeated layout need not cross over again. The layout JSON at the end gives the byte offsets
 * needed to read the records that present points to.
 */
#include "web_canvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "draw/assets.h"

// The JavaScript half lives in page/ (app.js makes window.tkWeb).
EM_JS(double, tk_js_text_width, (int role, int face, double size, int rtl, const char* text, int length), {
    return window.tkWeb.textWidth(role, UTF8ToString(text, length), face, size, rtl);
});
EM_JS(double, tk_js_line_height, (int role), { return window.tkWeb.lineHeight(role); });
// The pointers arrive in JavaScript as plain numbers, byte addresses in the module's memory, so
// the counts must go with them.
EM_JS(void, tk_js_present,
      (const void* records, int count, const char* texts, int textBytes, const void* points, double scale,
       double offsetX, double offsetY, int whole, const float* recordBoxes, const float* areas, int areaCount),
      {
          window.tkWeb.present(records, count, texts, textBytes, points, scale, offsetX, offsetY, whole, recordBoxes,
                               areas, areaCount);
      });
EM_JS(void, tk_js_begin, (double scale, double offsetX, double offsetY),
      { window.tkWeb.begin(scale, offsetX, offsetY); });
EM_JS(void, tk_js_image,
      (int image, int frame, double x, double y, double sx, double sy, double angle, int r, int g, int b, double alpha),
      { window.tkWeb.drawImage(image, frame, x, y, sx, sy, angle, r, g, b, alpha); });
// The text needs its length because a string_view need not end in a zero byte. The order of
// arguments differs on the other side: face, size and direction come last there.
EM_JS(void, tk_js_text,
      (int role, int face, double size, int rtl, const char* text, int length, double x, double y, int r, int g, int b,
       double alpha),
      { window.tkWeb.drawText(role, UTF8ToString(text, length), x, y, r, g, b, alpha, face, size, rtl); });
EM_JS(void, tk_js_circle, (double x, double y, double radius, double t, int r, int g, int b, double alpha),
      { window.tkWeb.drawCircle(x, y, radius, t, r, g, b, alpha); });
EM_JS(void, tk_js_rect, (double x, double y, double right, double bottom, double t, int r, int g, int b, double alpha),
      { window.tkWeb.drawRect(x, y, right, bottom, t, r, g, b, alpha); });
EM_JS(void, tk_js_polyline, (const void* points, int count, double halfWidth, int r, int g, int b, double alpha),
      { window.tkWeb.drawPolyline(window.tkWeb.pointsAt(points, count), halfWidth, r, g, b, alpha); });

namespace tk {

// Cached widths and line heights survive a resize: the calls that measure them pass neither the
// scale nor the canvas size.
void WebCanvas::resize(double pixelWidth, double pixelHeight) {
    const Letterbox next = Letterbox::fit(pixelWidth, pixelHeight);
    box_ = next;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

// For a partial frame this works out a device-pixel box for each record, through the current
// letterbox, and sends the boxes beside the areas to redraw. For a whole frame neither array is
// filled, so both may still hold an earlier frame's numbers; the whole flag and an area count of 0
// go with them.
void WebCanvas::present(const DrawList& frame, bool whole, std::span<const PixelBox> areas) {
    const auto& r = frame.records();
    auto device = [&](const PixelBox& b, float* out) {
        out[0] = static_cast<float>(b.left);
        out[1] = static_cast<float>(b.top);
        out[2] = static_cast<float>(b.right);
        out[3] = static_cast<float>(b.bottom);
    };
    const int w = static_cast<int>(pixelWidth_), h = static_cast<int>(pixelHeight_);
    int areaCount = 0;
    if (!whole) {
        // The array has room for kMaxBoxes areas of four floats, and the test keeps writes inside
        // it. The third area, index 2, fills floats 8 to 11.
        for (const PixelBox& b : areas)
            if (areaCount < static_cast<int>(ChangedAreas::kMaxBoxes)) device(b, &areaBoxes_[4 * areaCount++]);
        // Box i belongs to record i, so the two arrays must stay in step. Shrinking a vector keeps
        // its capacity, which is why later frames need no new memory.
        recordBoxes_.resize(4 * r.size());
        for (std::size_t i = 0; i < r.size(); ++i)
            device(pixelBox(box_, frame.bounds(r[i]), w, h), &recordBoxes_[4 * i]);
    }
    tk_js_present(r.data(), static_cast<int>(r.size()), frame.texts().data(), static_cast<int>(frame.texts().size()),
                  frame.points().data(), box_.scale, box_.offsetX, box_.offsetY, whole ? 1 : 0, recordBoxes_.data(),
                  areaBoxes_.data(), areaCount);
}

void WebCanvas::beginFrame() { tk_js_begin(box_.scale, box_.offsetX, box_.offsetY); }

// Looks the run up in the cache and asks the browser only on a miss. In the key, role starts at
// bit 0, face at bit 8, direction is bit 16 and the size in ten-thousandths starts at bit 17: size
// 40 becomes 400000. The clamp limits that number to 10,000,000, which fits in 24 bits, so the key
// never overflows.
double WebCanvas::runWidth(const TextStyle& style, std::string_view line) {
    if (static_cast<std::size_t>(style.role) >= lineHeights_.size() || line.empty()) return 0;
    // Everything that picks the font (role, face, size, direction) keys the width with
    // the run, so a frame whose texts did not change measures nothing.
    const auto key = static_cast<std::uint64_t>(style.role) | static_cast<std::uint64_t>(style.face) << 8 |
                     static_cast<std::uint64_t>(style.rightToLeft) << 16 |
                     static_cast<std::uint64_t>(std::llround(std::clamp(style.size, 0.0, 1000.0) * 10000)) << 17;
    if (const auto known = widths_.find(key, line)) return *known;
    const double w = tk_js_text_width(static_cast<int>(style.role), static_cast<int>(style.face), style.size,
                                      style.rightToLeft ? 1 : 0, line.data(), static_cast<int>(line.size()));
    widths_.store(key, line, w);
    return w;
}

double WebCanvas::lineHeight(FontRole role) {
    const auto r = static_cast<std::size_t>(role);
    if (r >= lineHeights_.size()) return 0;
    // Zero means not measured yet, so each role is asked for on first use; a result of zero or
    // less is not kept as an answer and is asked for again.
    if (lineHeights_[r] <= 0) lineHeights_[r] = tk_js_line_height(static_cast<int>(role));
    return lineHeights_[r];
}

void WebCanvas::image(const std::string& name, int frame, double x, double y, double scaleX, double scaleY,
                      double angle, Color tint, double alpha) {
    const auto& all = AssetManifest::builtIn().all();
    const ImageInfo* info = AssetManifest::builtIn().find(name);
    if (!info) return;
    // The image crosses as its index in the manifest, not as a name. The subtraction is valid only
    // while find returns a pointer into the same contiguous storage that all() exposes.
    tk_js_image(static_cast<int>(info - all.data()), frame, x, y, scaleX, scaleY, angle, tint.r, tint.g, tint.b, alpha);
}

void WebCanvas::textRun(const TextStyle& style, std::string_view line, double left, double top, Color c,
                        double alpha) {
    tk_js_text(static_cast<int>(style.role), static_cast<int>(style.face), style.size, style.rightToLeft ? 1 : 0,
               line.data(), static_cast<int>(line.size()), left, top, c.r, c.g, c.b, alpha);
}

void WebCanvas::circleOutline(double cx, double cy, double radius, double t, Color c, double alpha) {
    tk_js_circle(cx, cy, radius, t, c.r, c.g, c.b, alpha);
}

void WebCanvas::rectOutline(const Box& b, double t, Color c, double alpha) {
    tk_js_rect(b.left, b.top, b.right, b.bottom, t, c.r, c.g, c.b, alpha);
}

void WebCanvas::thickPolyline(const ThickPolyline& line, Color c, double alpha) {
    tk_js_polyline(line.points.data(), static_cast<int>(line.points.size()), line.halfWidth, c.r, c.g, c.b, alpha);
}

std::string drawRecordLayoutJson() {
    // These stop the build if a type changes width, since JavaScript reads the bytes with fixed
    // widths. A field that merely moves is harmless, as its new offset goes out in the JSON.
    static_assert(sizeof(FontRole) == 4 && sizeof(std::uint32_t) == 4, "read as 32-bit numbers");
    static_assert(sizeof(Face) == 1 && sizeof(bool) == 1, "read as bytes");
    static_assert(sizeof(Point) == 16, "points are read as two doubles");
    nlohmann::json j;
    // The size is the stride: record i starts i times this many bytes after the first, padding
    // included.
    j["size"] = sizeof(DrawRecord);
    j["op"] = offsetof(DrawRecord, op);
    j["role"] = offsetof(DrawRecord, role);
    j["face"] = offsetof(DrawRecord, face);
    j["rightToLeft"] = offsetof(DrawRecord, rightToLeft);
    j["color"] = offsetof(DrawRecord, color);
    j["image"] = offsetof(DrawRecord, image);
    j["frame"] = offsetof(DrawRecord, frame);
    j["first"] = offsetof(DrawRecord, first);
    j["count"] = offsetof(DrawRecord, count);
    j["x"] = offsetof(DrawRecord, x);
    j["y"] = offsetof(DrawRecord, y);
    j["scaleX"] = offsetof(DrawRecord, scaleX);
    j["scaleY"] = offsetof(DrawRecord, scaleY);
    j["angle"] = offsetof(DrawRecord, angle);
    j["right"] = offsetof(DrawRecord, right);
    j["bottom"] = offsetof(DrawRecord, bottom);
    j["radius"] = offsetof(DrawRecord, radius);
    j["thickness"] = offsetof(DrawRecord, thickness);
    j["alpha"] = offsetof(DrawRecord, alpha);
    j["ops"] = {{"image", static_cast<int>(DrawOp::image)}, {"text", static_cast<int>(DrawOp::text)},
                {"circle", static_cast<int>(DrawOp::circle)}, {"rect", static_cast<int>(DrawOp::rect)},
                {"polyline", static_cast<int>(DrawOp::polyline)}};
    return j.dump();
}

}  // namespace tk
