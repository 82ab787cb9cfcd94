// The browser's full-screen button stands in a corner clear of every control: on every
// screen and in every state a player meets, on phones held sideways with and without
// letterbox bars; it keeps its corner while it can and hides where no corner is free.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/corner_button.h"
#include "game/screen_map.h"
#include "minigames/walk_the_line.h"
#include "screen_states.h"

namespace tk {
namespace {

using test::Driver;

// The page's button: a 44 CSS px square, 10 CSS px from the window's edges.
constexpr CornerButton kButton{44, 10};

struct Window {
    const char* name;
    double width, height;  // CSS px
};
constexpr Window kPhones[] = {{"915x412", 915, 412}, {"844x390", 844, 390}, {"732x412", 732, 412}};

bool boxesMeet(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every state of the screens a player meets, and every screen of the map as it opens.
std::vector<test::ScreenState> everyState() {
    std::vector<test::ScreenState> states = test::screenStates();
    for (const std::string& name : screenMapNames()) {
        static std::deque<std::string> names;  // the names outlive the cases, where they are
        names.push_back(name);
        states.push_back({names.back().c_str(), [name](Driver& d) { d.start(name); }});
    }
    states.push_back({"walk the line, played", [](Driver& d) {
                          d.start(screens::kWalkTheLine);
                          d.tap(WalkStartButton::kKind);
                          d.frames(3);
                      }});
    return states;
}

TEST(CornerButton, NeverCoversAControlOnAnyScreenOfAPhone) {
    int hidden = 0, looked = 0;
    bool linesSeen = false;
    for (const auto& st : everyState()) {
        Driver d(3);
        st.setUp(d);
        d.frames(2);
        std::vector<Box> controls;
        for (const Element* e : pressables(d.world(), d.game->keys)) controls.push_back(boundsOf(e->shape()));
        std::vector<const LineShape*> lines;
        for (const LineShape* line : d.world().each<LineShape>())
            if (line->visible) lines.push_back(line);
        ASSERT_FALSE(controls.empty() && lines.empty()) << st.name;
        linesSeen = linesSeen || !lines.empty();
        for (const Window& w : kPhones) {
            const std::string what = std::string(st.name) + " at " + w.name;
            const Letterbox box = Letterbox::fit(w.width, w.height);
            const Corner c = freeCorner(shapesToKeepClear(d.world(), d.game->keys), box, w.width, w.height, kButton,
                                        Corner::none);
            ++looked;
            // With bars beside the picture, its corners are free wherever the controls are.
            if (box.offsetX >= kButton.side + 2 * kButton.margin) {
                EXPECT_EQ(c, Corner::bottomRight) << what;
            }
            if (c == Corner::none) {
                ++hidden;
                continue;
            }
            const Box b = cornerBox(c, w.width, w.height, kButton);
            const Point a = box.toLayout(b.left, b.top), z = box.toLayout(b.right, b.bottom);
            const Box onLayout{a.x, a.y, z.x, z.y};
            for (const Box& control : controls) EXPECT_FALSE(boxesMeet(onLayout, control)) << what;
            for (const LineShape* line : lines) EXPECT_FALSE(overlaps(line->shape(), onLayout)) << what << ": the line";
        }
    }
    EXPECT_TRUE(linesSeen) << "walk the line was played";
    // Hiding is for the rare screen with a control in every corner.
    EXPECT_LT(hidden * 10, looked) << hidden << " of " << looked;
}

TEST(CornerButton, LeavesTheCornerOfACoveredControlAndStaysWhereItIsFree) {
    // The options screen on a phone with no bars: its house-cards button fills the
    // bottom right.
    Driver d(3);
    d.start(screens::kOptions);
    d.frames(2);
    const auto clear = shapesToKeepClear(d.world(), d.game->keys);
    const Letterbox box = Letterbox::fit(732, 412);
    const Corner c = freeCorner(clear, box, 732, 412, kButton, Corner::bottomRight);
    EXPECT_NE(c, Corner::bottomRight);
    EXPECT_NE(c, Corner::none);
    // It stays in a free corner it stands in, rather than going back to the first.
    EXPECT_EQ(freeCorner({}, box, 732, 412, kButton, Corner::topLeft), Corner::topLeft);
    EXPECT_EQ(freeCorner({}, box, 732, 412, kButton, Corner::none), Corner::bottomRight);
    // A control in every corner, or a window too small for it: no corner.
    const std::vector<Shape> everywhere = {Box{0, 0, 200, 200}, Box{1720, 0, 1920, 200}, Box{0, 880, 200, 1080},
                                           Box{1720, 880, 1920, 1080}};
    EXPECT_EQ(freeCorner(everywhere, box, 732, 412, kButton, Corner::topLeft), Corner::none);
    EXPECT_EQ(freeCorner({}, Letterbox::fit(50, 40), 50, 40, kButton, Corner::none), Corner::none);
    // Its margin is kept from a control too: one just beyond the button's square but
    // within its margin takes that corner away.
    const Box b = cornerBox(Corner::bottomRight, 732, 412, kButton);
    const Point near = box.toLayout(b.left - kButton.margin / 2, b.top - kButton.margin / 2);
    const std::vector<Shape> beside = {Box{near.x - 100, near.y - 100, near.x, near.y}};
    EXPECT_EQ(freeCorner(beside, box, 732, 412, kButton, Corner::none), Corner::bottomLeft);
}

}  // namespace
}  // namespace tk
