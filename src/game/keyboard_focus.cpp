#include "game/keyboard_focus.h"

#include <algorithm>
#include <cmath>

#include "board/die.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "minigames/line_shapes.h"
#include "minigames/minigame_visit.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "engine/button.h"
#include "engine/world.h"
#include "screens/house_cards_screen.h"
#include "screens/options_screen.h"
#include "screens/question.h"
#include "screens/setup_screen.h"
#include "screens/setup_seats.h"
#include "state/screen_names.h"

namespace tk {

namespace {

constexpr double kRowTolerance = 70;  // centres this close in height read as one row
constexpr Color kRingDark{42, 23, 12};
constexpr Color kRingLight{255, 214, 0};

// What a finger can press on a screen: the buttons, and the controls that act on the
// press (counts, names, languages, designs, the die, the glasses, the house tabs, the
// volume). The developers' cheat button is none of the players'.
bool isControl(Element& e) {
    if (const auto* die = dynamic_cast<Die*>(&e)) return die->vast == 0;
    return dynamic_cast<Button*>(&e) || dynamic_cast<CountButton*>(&e) || dynamic_cast<NameField*>(&e) ||
           dynamic_cast<LanguageButton*>(&e) || dynamic_cast<BoardDesignButton*>(&e) ||
           dynamic_cast<BeerGlass*>(&e) || dynamic_cast<HouseKindTab*>(&e) || dynamic_cast<HouseModeButton*>(&e) ||
           dynamic_cast<VolumeSlider*>(&e);
}

// A panel over the screen takes the focus for its own buttons: a card, a result, the
// win, a question.
bool isPanel(Element& e) {
    return dynamic_cast<WordCardPanel*>(&e) || dynamic_cast<MinigamePanel*>(&e) || dynamic_cast<WinPanel*>(&e) ||
           dynamic_cast<ResultPanel*>(&e) || dynamic_cast<Question*>(&e);
}

bool inside(const Box& b, Point p) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }

// Rows from the top, each from the left.
void readingOrder(std::vector<Element*>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](Element* a, Element* b) { return centreOf(a->shape()).y < centreOf(b->shape()).y; });
    std::size_t row = 0;
    while (row < list.size()) {
        const double top = centreOf(list[row]->shape()).y;
        std::size_t end = row + 1;
        while (end < list.size() && centreOf(list[end]->shape()).y - top < kRowTolerance) ++end;
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(row), list.begin() + static_cast<std::ptrdiff_t>(end),
                         [](Element* a, Element* b) { return centreOf(a->shape()).x < centreOf(b->shape()).x; });
        row = end;
    }
}

Element* topPanel(World& world) {
    Element* panel = nullptr;
    for (auto* e : world.live())
        if (isPanel(*e) && (!panel || e->layer > panel->layer)) panel = e;
    return panel;
}

}  // namespace

std::vector<Element*> KeyboardFocus::controls(World& world) const {
    std::vector<Element*> list;
    const Element* panel = topPanel(world);
    for (auto* e : world.live()) {
        if (!e->visible || !isControl(*e)) continue;
        if (panel && e->layer <= panel->layer) continue;
        list.push_back(e);
    }
    readingOrder(list);
    if (panel) {
        // The panel's own buttons first, then what stays in reach over it (the pause).
        const Box box = boundsOf(panel->shape());
        std::stable_partition(list.begin(), list.end(), [&](Element* e) { return inside(box, centreOf(e->shape())); });
    }
    return list;
}

Element* KeyboardFocus::focusedIn(const std::vector<Element*>& list) const {
    for (auto* e : list)
        if (e->id == focusId_) return e;
    return nullptr;
}

// A new screen, a panel that came or went, or a focused control gone: the focus goes to
// the die where one waits, else to the first control.
void KeyboardFocus::settle(World& world, const std::vector<Element*>& list) {
    const Element* panel = topPanel(world);
    const int panelId = panel ? panel->id : -1;
    if (world.screenName() == screen_ && panelId == panelId_ && focusedIn(list)) return;
    screen_ = world.screenName();
    panelId_ = panelId;
    focusId_ = list.empty() ? 0 : list.front()->id;
    for (auto* e : list)
        if (dynamic_cast<Die*>(e)) focusId_ = e->id;
}

void KeyboardFocus::moveFocus(const std::vector<Element*>& list, int step) {
    if (list.empty()) return;
    const auto n = static_cast<int>(list.size());
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)]->id == focusId_) at = i;
    if (shown_) at = ((at + step) % n + n) % n;  // the first key only shows where the focus is
    focusId_ = list[static_cast<std::size_t>(at)]->id;
}

void KeyboardFocus::prepare(World& world, FrameInput& input) {
    // A finger on the screen hides the ring: it is for those who use the keys.
    notePointer(input);
    const std::vector<Element*> list = controls(world);
    settle(world, list);
    const bool walking = world.screenName() == screens::kWalkTheLine;
    const bool spaceIsDevelopers = world.screenName() == screens::kMenu;
    std::vector<KeyEvent> kept;
    for (const KeyEvent& k : input.keys) {
        bool taken = false;
        switch (k.key) {
            case Key::shift: taken = shiftKey(k); break;
            case Key::tab:
            case Key::tabBack:
                if (k.key == Key::tabBack && shiftDown_) swallowShift_ = true;
                if (k.down) {
                    moveFocus(list, k.key == Key::tab ? 1 : -1);
                    shown_ = true;
                }
                taken = true;
                break;
            case Key::space:
            case Key::enter:
                taken = !(k.key == Key::space && spaceIsDevelopers);
                if (taken) pressKey(list, k, input);
                break;
            case Key::left:
            case Key::right:
            case Key::up:
            case Key::down:
                arrowKey(world, list, k, walking);
                taken = true;
                break;
            default: break;
        }
        if (!taken) kept.push_back(k);
    }
    input.keys = std::move(kept);
    if (!walking) left_ = right_ = up_ = down_ = fingerDown_ = false;
    if (walking) fingerKeys(world, input);
}

bool KeyboardFocus::shiftKey(const KeyEvent& k) {
    // Shift held for Shift+Tab is no developer's Shift.
    if (!k.down && swallowShift_) {
        swallowShift_ = false;
        shiftDown_ = false;
        return true;
    }
    shiftDown_ = k.down;
    return false;
}

void KeyboardFocus::pressKey(const std::vector<Element*>& list, const KeyEvent& k, FrameInput& input) {
    if (k.down && !pressing_) {
        if (Element* e = focusedIn(list)) {
            pressAt_ = centreOf(e->shape());
            input.pointer.push_back({PointerEvent::Type::press, pressAt_.x, pressAt_.y});
            pressing_ = true;
        }
        shown_ = true;
    } else if (!k.down && pressing_) {
        input.pointer.push_back({PointerEvent::Type::release, pressAt_.x, pressAt_.y});
        pressing_ = false;
    }
}

void KeyboardFocus::arrowKey(World& world, const std::vector<Element*>& list, const KeyEvent& k, bool walking) {
    const bool on = k.down;
    if (walking) {
        (k.key == Key::left ? left_ : k.key == Key::right ? right_ : k.key == Key::up ? up_ : down_) = on;
        return;
    }
    if (!on) return;
    auto* slider = dynamic_cast<VolumeSlider*>(focusedIn(list));
    if (slider && (k.key == Key::left || k.key == Key::right)) {
        slider->step(world, k.key == Key::left ? -1 : 1);
    } else {
        moveFocus(list, k.key == Key::left || k.key == Key::up ? -1 : 1);
    }
    shown_ = true;
}

// On walk the line the arrows are the finger: held, it goes down where the marker is
// (or where the line starts) and moves; let go, it lifts.
void KeyboardFocus::fingerKeys(World& world, FrameInput& input) {
    const double dx = (right_ ? 1 : 0) - (left_ ? 1 : 0), dy = (down_ ? 1 : 0) - (up_ ? 1 : 0);
    const bool held = left_ || right_ || up_ || down_;
    if (!held) {
        if (fingerDown_) {
            const Point p = world.pointer();
            input.pointer.push_back({PointerEvent::Type::release, p.x, p.y});
            fingerDown_ = false;
        }
        return;
    }
    if (!fingerDown_) {
        Point at = world.pointer();
        if (const auto* marker = world.first<Marker>()) {
            at = {marker->x, marker->y};
        } else {
            for (const auto* line : world.each<LineShape>())
                if (line->visible) {
                    const auto& points = linePath(line->which).points;
                    if (!points.empty()) at = {line->x + points.front().x, line->y + points.front().y};
                }
        }
        input.pointer.push_back({PointerEvent::Type::press, at.x, at.y});
        fingerDown_ = true;
        return;
    }
    const Point p = world.pointer();
    const double len = std::hypot(dx, dy);
    if (len == 0) return;
    input.pointer.push_back({PointerEvent::Type::move, std::clamp(p.x + kFingerStep * dx / len, 0.0, 1920.0),
                             std::clamp(p.y + kFingerStep * dy / len, 0.0, 1080.0)});
}

void KeyboardFocus::draw(World& world, Canvas& canvas) {
    if (!shown_) return;
    const Element* e = focusedIn(controls(world));
    if (!e) return;
    const Box b = boundsOf(e->shape());
    const Box ring{b.left - 10, b.top - 10, b.right + 10, b.bottom + 10};
    canvas.rectOutline(ring, 14, kRingDark, 1);
    canvas.rectOutline(ring, 7, kRingLight, 1);
}

}  // namespace tk
