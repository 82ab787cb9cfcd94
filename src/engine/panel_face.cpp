/*
 * Draws plates with round corners and the face of a panel. A plate is two filled shapes, the
 * larger rim first and the fill over its middle, each built from overlapping thick lines. A face
 * is the panel's own image, then the title and the text over it, so the order of the calls
 * matters. Heights grow downwards, so a rise is subtracted from the panel's y.
 */
#include "engine/panel_face.h"

#include <algorithm>
#include <cmath>

#include "engine/element.h"
#include "typeset/text_layout.h"

namespace tk {

namespace {

void fillRounded(Canvas& canvas, const Box& b, double r, Color c) {
    // With the radius held to half the shorter side, the lines never run backwards and inner is
    // not negative.
    r = std::min({r, (b.right - b.left) / 2, (b.bottom - b.top) / 2});
    if (r <= 0) return;
    // Bands of half width r, no further apart than r, cover the box with round corners.
    const double inner = b.bottom - b.top - 2 * r;
    // A box 100 high with r = 20 has inner = 60 and gets 4 bands, centred 20, 40, 60 and 80 below
    // its top.
    const int bands = std::max(1, static_cast<int>(std::ceil(inner / r)) + 1);
    thread_local ThickPolyline band;  // kept for its memory: a frame's plates cost none
    band.halfWidth = r;
    for (int i = 0; i < bands; ++i) {
        // A single band would divide by zero here, so it takes the middle.
        const double y = b.top + r + (bands > 1 ? inner * i / (bands - 1) : inner / 2);
        band.points.assign({{b.left + r, y}, {b.right - r, y}});
        canvas.thickPolyline(band, c, 1);
    }
}

}  // namespace

void drawRoundedPlate(Canvas& canvas, const Box& box, double radius, double rimWidth, Color fill, Color rim) {
    // Adding the rim's width to the radius gives both outlines the same corner centres, so the rim
    // is equally wide around the bends.
    fillRounded(canvas, Box{box.left - rimWidth, box.top - rimWidth, box.right + rimWidth, box.bottom + rimWidth},
                radius + rimWidth, rim);
    fillRounded(canvas, box, radius, fill);
}

void drawPanelFace(const Element& panel, Canvas& canvas, std::string_view title, std::string_view text,
                   const PanelLayout& layout) {
    panel.drawSelf(canvas);
    if (layout.titleRoom > 0)
        drawFittedTitle(canvas, FontRole::panelTitle, title, panel.x, panel.y - layout.titleRise, layout.titleRoom,
                        colors::white);
    else
        drawText(canvas, FontRole::panelTitle, title, panel.x, panel.y - layout.titleRise, HAlign::centre,
                 VAlign::middle, colors::white);
    drawText(canvas, FontRole::panelText, text, panel.x, panel.y - layout.textRise, HAlign::centre, VAlign::middle,
             colors::white, 1, layout.wrapWidth);
}

}  // namespace tk
