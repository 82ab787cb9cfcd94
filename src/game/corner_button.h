#pragma once
// A corner of the window for a small button that a front end lays over the picture (the
// browser's full-screen button), chosen so that it never covers what a finger acts on:
// the screen's controls (the developers' cheat button too) and walk the line's line. A corner in a letterbox bar is always
// free; over the picture, the button keeps its corner while that stays clear, else takes
// the first clear one (bottom right, bottom left, top right, top left), and where none
// is clear it hides. Presentation only: nothing of it is saved or dumped.
#include <vector>

#include "draw/letterbox.h"
#include "draw/shape.h"

namespace tk {

class Element;
class KeyboardFocus;
class World;

enum class Corner { none = 0, bottomRight = 1, bottomLeft = 2, topRight = 3, topLeft = 4 };

// The button's square and its distance from the window's edges, in window units. The
// same distance is kept from every shape the button must leave clear.
struct CornerButton {
    double side = 0;
    double margin = 0;
};

// Where the button stands in corner c of a window of that size, in window units.
Box cornerBox(Corner c, double windowWidth, double windowHeight, CornerButton button);

// The corner for the button, given the shapes to keep clear in layout pixels; now is
// where it stands at present (none for nowhere yet).
Corner freeCorner(const std::vector<Shape>& keepClear, const Letterbox& box, double windowWidth,
                  double windowHeight, CornerButton button, Corner now);

// What a finger presses on the screen shown: the controls that the keys reach, and the
// developers' cheat button.
std::vector<Element*> pressables(World& world, const KeyboardFocus& keys);
// What the button must leave clear on the screen shown, in layout pixels: the
// pressables and the visible lines of walk the line.
std::vector<Shape> shapesToKeepClear(World& world, const KeyboardFocus& keys);

}  // namespace tk
