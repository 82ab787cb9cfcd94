#include "look/badge.h"

#include <string>

#include "state/achievements.h"

namespace tk {

void drawBadge(Canvas& canvas, int index, double x, double y, double scale, bool earned) {
    if (index < 0 || index >= kAchievementCount) return;
    const Achievement& a = kAchievements[static_cast<std::size_t>(index)];
    canvas.image("badge_medal", earned ? 0 : 1, x, y, scale, scale, 0, colors::white, 1);
    // Not earned yet: the emblem shows as a dark stamp in the medal, so its shape can
    // still be read.
    if (earned) canvas.image(std::string(a.image), 0, x, y, scale, scale, 0, colors::white, 1);
    else canvas.image(std::string(a.image), 0, x, y, scale, scale, 0, Color{70, 55, 45}, 0.55);
}

}  // namespace tk
