#include "game/corner_button.h"

#include "extras/debug_tools.h"
#include "game/keyboard_focus.h"
#include "minigames/walk_the_line.h"
#include "engine/element.h"
#include "engine/world.h"

namespace tk {

namespace {

constexpr Corner kOrder[] = {Corner::bottomRight, Corner::bottomLeft, Corner::topRight, Corner::topLeft};

bool clearAt(Corner c, const std::vector<Shape>& keepClear, const Letterbox& box, double windowWidth,
             double windowHeight, CornerButton button) {
    const Box b = cornerBox(c, windowWidth, windowHeight, button);
    // The button's square with its margin all round, in layout pixels.
    const Point a = box.toLayout(b.left - button.margin, b.top - button.margin);
    const Point z = box.toLayout(b.right + button.margin, b.bottom + button.margin);
    const Shape area = Box{a.x, a.y, z.x, z.y};
    for (const Shape& s : keepClear)
        if (overlaps(s, area)) return false;
    return true;
}

}  // namespace

Box cornerBox(Corner c, double windowWidth, double windowHeight, CornerButton button) {
    const double m = button.margin, s = button.side;
    const bool right = c == Corner::bottomRight || c == Corner::topRight;
    const bool bottom = c == Corner::bottomRight || c == Corner::bottomLeft;
    const double left = right ? windowWidth - m - s : m;
    const double top = bottom ? windowHeight - m - s : m;
    return {left, top, left + s, top + s};
}

Corner freeCorner(const std::vector<Shape>& keepClear, const Letterbox& box, double windowWidth,
                  double windowHeight, CornerButton button, Corner now) {
    if (!(button.side > 0) || !(box.scale > 0)) return Corner::none;
    // A button that does not fit the window beside its margins has no corner.
    if (button.side + 2 * button.margin > windowWidth || button.side + 2 * button.margin > windowHeight)
        return Corner::none;
    // It stays where it is while it can: a button that jumps about is hard to find.
    if (now != Corner::none && clearAt(now, keepClear, box, windowWidth, windowHeight, button)) return now;
    for (Corner c : kOrder)
        if (clearAt(c, keepClear, box, windowWidth, windowHeight, button)) return c;
    return Corner::none;
}

std::vector<Element*> pressables(World& world, const KeyboardFocus& keys) {
    std::vector<Element*> list = keys.controls(world);
    for (CheatButton* cheat : world.each<CheatButton>())
        if (cheat->visible) list.push_back(cheat);
    return list;
}

std::vector<Shape> shapesToKeepClear(World& world, const KeyboardFocus& keys) {
    std::vector<Shape> shapes;
    for (const Element* e : pressables(world, keys)) shapes.push_back(e->shape());
    // Walk the line is played by following the line with a finger, all along it.
    for (const LineShape* line : world.each<LineShape>())
        if (line->visible) shapes.push_back(line->shape());
    return shapes;
}

}  // namespace tk
