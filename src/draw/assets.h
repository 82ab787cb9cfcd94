#pragma once
// The asset manifest: every image's frames, size, origin and overlap shape. It is built
// into the program from assets/images.json, so the core and the tests know every box
// without loading a pixel.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/shape.h"

namespace tk {

struct ImageInfo {
    std::string name;
    double width = 0, height = 0;
    double originX = 0, originY = 0;
    std::vector<std::string> frames;  // SVG files under assets/img
    // The overlap shape relative to the image's top-left corner; a box of the whole
    // image unless the manifest names another.
    Shape localShape;
};

class AssetManifest {
public:
    // The manifest built into the program.
    static const AssetManifest& builtIn();
    // Parses a manifest; gives nullopt and an error message for a broken one.
    static std::optional<AssetManifest> parse(std::string_view json, std::string& error);

    const ImageInfo* find(std::string_view name) const;
    const std::vector<ImageInfo>& all() const { return images_; }

private:
    std::vector<ImageInfo> images_;
};

// A cheap look at an SVG file's text, for a check at start-up that does not rasterise:
// an <svg> root element with a size (a viewBox or width and height, all positive) and
// the closing </svg> at the end, so a file cut short or of another kind is refused.
// Gives false with the reason.
bool looksLikeCompleteSvg(std::string_view text, std::string& reason);

// The size of an SVG picture whose <svg> element has a viewBox "0 0 W H" and, if any,
// width and height of W and H: (W, H); nullopt for any other.
std::optional<std::pair<double, double>> svgSize(std::string_view text);

// The same picture cut to a band of it: rows [top, top + height) in its own units, the
// full width, as a document of its own (the <svg> element's viewBox, width and height
// changed), so that a large picture can be rasterised in bands side by side. nullopt
// when the picture cannot be cut so: svgSize knows no size for it, or a length in per
// cent other than a gradient's (it would be taken of the band instead of the whole).
std::optional<std::string> svgBand(std::string_view text, double top, double height, double width);

// The shape of an image placed with its origin at (x, y), scaled.
Shape placedShape(const ImageInfo& info, double x, double y, double scaleX = 1, double scaleY = 1);

}  // namespace tk
