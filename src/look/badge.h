#pragma once
// An achievement's badge, drawn the same on the achievements screen and on the win
// panel: a medal with the achievement's emblem, bright once earned and dark until then.
#include "draw/canvas.h"

namespace tk {

// The badge of achievement `index` centred on (x, y); scale 1 is 160 layout pixels.
void drawBadge(Canvas& canvas, int index, double x, double y, double scale, bool earned);

}  // namespace tk
