// The engine's frame: timers, creation and removal within phases, the screen switch
// after the handler, the kept screen resting, discarded input, overlap with offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "engine/world.h"
#include "state/shared_state.h"

namespace tk {
namespace {

// The handlers note into the log of the running test through this pointer. It is null outside a
// fixture, where note drops the text; SetUp points it at the fixture's log and TearDown clears it
// before that log is destroyed.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// An element that notes every handler it runs.
class Probe : public Element {
public:
    static constexpr const char* kKind = "probe";
    std::string tag = "p";
    // -100 stands for "not set" in both timer fields, so that 0 and negative numbers such as -3
    // can be tried as real timer values.
    int setTimerTo = -100;    // set timer 0 to this in the update of every frame
    int armOnce = -100;       // set timer 0 to this on creation
    bool clearsInput = false;
    std::string goesTo;       // screen ordered on release
    bool removesOthers = false;
    int updates = 0;

    Probe() { image = "coin"; }  // a 64 x 64 box around the position
    // While a screen is being built this runs after the whole build function, so armOnce and tag
    // may be assigned after create returns. An element created later runs it inside create, before
    // the caller can set a field.
    void onCreate(World&) override {
        note(tag + ".create");
        if (armOnce != -100) setTimer(0, armOnce);
    }
    void onTimer(World&, int t) override { note(tag + ".timer" + std::to_string(t)); }
    void onPress(World& w) override {
        note(tag + ".press");
        if (clearsInput) w.clearInput();
    }
    void onRelease(World& w) override {
        note(tag + ".release");
        if (!goesTo.empty()) {
            w.goTo(goesTo);
            note(tag + ".still-on-" + w.screenName());
        }
    }
    void onHeldAnywhere(World&) override { note(tag + ".held"); }
    // Off by default, because tests that compare the whole log of a frame with a press expect no
    // finger entries.
    bool notesFingers = false;
    void onFinger(World&, const PointerEvent& ev) override {
        if (!notesFingers) return;
        // The words are picked by the number of the event's type, so they must stand in the order
        // of PointerEvent::Type's enumerators.
        static constexpr const char* kTypes[] = {"press", "move", "release"};
        note(tag + ".finger" + std::to_string(ev.finger) + "-" + kTypes[static_cast<int>(ev.type)]);
    }
    void update(World& w) override {
        ++updates;
        note(tag + ".update");
        // Setting the timer again in each update starts it over before it can run out: with 5 it
        // falls to 4 in the timer phase and is back at 5 in the update.
        if (setTimerTo != -100) setTimer(0, setTimerTo);
        if (removesOthers)
            for (auto* e : w.each<Probe>())
                if (e != this) w.remove(*e);
    }
    // Lets overlaps through for probes alone, and onOverlap depends on it: it casts the other
    // element to Probe without a check.
    bool meets(const Element& o) const override { return o.kind == "probe"; }
    void onOverlap(World&, Element& o) override { note(tag + ".overlap-" + static_cast<Probe&>(o).tag); }
};

// The world is built from state, so state has to be declared before it; members are constructed in
// the order of their declaration.
struct EngineFixture : ::testing::Test {
    SharedState state;
    World world{state, Services{}};
    std::vector<std::string> log;
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    void screen(const std::string& name, std::function<void(World&)> build) { world.defineScreen(name, std::move(build)); }
    // Sets a start routine that goes to the screen, then starts the world. start() already creates
    // the elements and runs their first update, which is why tests that compare a single frame's
    // log clear it afterwards.
    void open(const std::string& name) {
        world.setStartRoutine([name](World& w) { w.goTo(name); });
        world.start();
    }
    void frame(FrameInput in = {}) { world.frame(in); }
    // Makes a single event of the given type, not a press and a release together. No finger is
    // given, and the event's default then counts as finger 1, the one that presses elements.
    static FrameInput tapAt(PointerEvent::Type t, double x, double y) {
        FrameInput in;
        in.pointer.push_back({t, x, y});
        return in;
    }
};

TEST_F(EngineFixture, TimersFireAfterExactlyTheirCount) {
    struct Case {
        int armOnce, everyFrame, firesAtFrame;  // 0 = never within 20 frames
    };
    int n = 0;
    for (const Case c : {Case{1, -100, 1}, Case{5, -100, 5}, Case{0, -100, 0}, Case{-3, -100, 0}, Case{-100, 5, 0}}) {
        // A screen name may be defined only once, so each case gets a name of its own, t1 to t5.
        const std::string name = "t" + std::to_string(++n);
        screen(name, [c](World& w) {
            auto* p = w.create<Probe>(0, 0);
            p->armOnce = c.armOnce;
            p->setTimerTo = c.everyFrame;
        });
        open(name);
        log.clear();
        int firedAt = 0;
        for (int f = 1; f <= 20; ++f) {
            frame();
            // The log is not cleared between frames, so !firedAt keeps the first frame that noted
            // the timer. Armed with 5, the timer goes 4, 3, 2, 1, 0 and fires in frame 5; armed
            // with 0 or -3 it stays silent for all 20 frames.
            for (const auto& l : log)
                if (l == "p.timer0" && !firedAt) firedAt = f;
        }
        EXPECT_EQ(firedAt, c.firesAtFrame) << "armed " << c.armOnce << ", every frame " << c.everyFrame;
    }
}

// Sets its other timer from a timer's handler: a chain of two phases.
class Blinker final : public Element {
public:
    static constexpr const char* kKind = "blinker";
    std::vector<std::int64_t> switches;
    void onCreate(World&) override { setTimer(0, 30); }
    void onTimer(World& w, int t) override {
        switches.push_back(w.frameCount());
        setTimer(t == 0 ? 1 : 0, 30);
    }
};

TEST_F(EngineFixture, ATimerSetInTheTimerPhaseStartsCountingNextFrame) {
    screen("t", [](World& w) { w.create<Blinker>(0, 0); });
    open("t");
    for (int i = 0; i < 120; ++i) frame();
    // Timer 0 fires in frame 30 and sets timer 1 to 30. Had the new timer been counted down in
    // that same phase, it would stand at 29 at once and fire in frame 59; starting a frame later
    // gives 60, then 90 and 120.
    EXPECT_EQ(world.first<Blinker>()->switches, (std::vector<std::int64_t>{30, 60, 90, 120}));
}

TEST_F(EngineFixture, OnePhaseOrderWithinAFrame) {
    screen("t", [](World& w) {
        // Boxes of 64 around x = 100 and x = 110 span 68 to 132 and 78 to 142, so they overlap and
        // the press at 105 lies in both.
        w.create<Probe>(100, 100)->armOnce = 1;
        w.create<Probe>(110, 100)->tag = "q";
    });
    open("t");
    log.clear();
    frame(tapAt(PointerEvent::Type::press, 105, 100));
    // Timers come first, then touches, holds, updates and overlaps. The press goes to q first, the
    // newer element in front; the other phases follow the order of creation. The overlap is
    // reported to both sides.
    const std::vector<std::string> expected = {
        "p.timer0", "q.press", "p.press", "p.held", "q.held", "p.update", "q.update", "p.overlap-q", "q.overlap-p",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(EngineFixture, ClearedInputReachesNothingElse) {
    screen("t", [](World& w) {
        w.create<Probe>(100, 100);                       // behind
        auto* front = w.create<Probe>(100, 100);
        front->tag = "front";
        // Created last, this probe stands in front and gets the press first; its clearInput then
        // keeps the same press, and the hold that would follow, from the probe behind.
        front->clearsInput = true;
    });
    open("t");
    log.clear();
    frame(tapAt(PointerEvent::Type::press, 100, 100));
    EXPECT_EQ(std::count(log.begin(), log.end(), "front.press"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.press"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.held"), 0) << "held is input too";
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.update"), 1) << "updates still run";
}

TEST_F(EngineFixture, CreationRunsAtOnceAndRemovalCountsAtOnce) {
    screen("t", [](World& w) {
        auto* remover = w.create<Probe>(0, 0);
        remover->removesOthers = true;
        w.create<Probe>(500, 500)->tag = "victim";
    });
    open("t");
    // During building, creation handlers wait until the whole screen stands; then the
    // entered screen's updates run, and the victim is removed in the remover's update,
    // before its own update came.
    EXPECT_EQ(log, (std::vector<std::string>{"p.create", "victim.create", "p.update"}));
    EXPECT_EQ(world.ofKind("probe").size(), 1u);

    // After building, a created element runs its creation handler at once.
    log.clear();
    // The tag "late" is set only after create has returned, so the creation handler notes the
    // default tag.
    auto* late = world.create<Probe>(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"p.create"}));
    late->tag = "late";
    world.remove(*late);
    EXPECT_EQ(world.first<Probe>()->tag, "p");
    EXPECT_EQ(world.ofKind("probe").size(), 1u) << "a removed element stops counting at once";
}

TEST_F(EngineFixture, KeptScreenRestsWhileAnotherIsShown) {
    screen("kept", [](World& w) {
        // Called while the screen is being built, this marks that screen as one to keep; without
        // it, going back would build a new probe with a fresh timer.
        w.keepCurrentScreen();
        auto* p = w.create<Probe>(100, 100);
        p->armOnce = 10;
        p->goesTo = "other";
    });
    screen("other", [](World& w) { w.create<Probe>(0, 0)->tag = "o"; });
    open("kept");
    frame();  // timer 10 -> 9
    Probe* keptProbe = world.first<Probe>();
    const int updatesBefore = keptProbe->updates;
    world.goTo("other");
    frame();  // ordered outside a frame, the switch comes first in the next one
    ASSERT_EQ(world.screenName(), "other");
    for (int i = 0; i < 30; ++i) frame();
    world.goTo("kept");
    frame();
    ASSERT_EQ(world.screenName(), "kept");
    EXPECT_EQ(world.first<Probe>(), keptProbe) << "the same element came back";
    EXPECT_EQ(keptProbe->timerLeft(0), 8) << "its timer rested: 9 when it left, one frame back";
    EXPECT_EQ(keptProbe->updates, updatesBefore + 1);

    // A screen that is not kept is built afresh at every entry.
    world.goTo("other");
    frame();
    const int firstId = world.first<Probe>()->id;
    world.goTo("kept");
    frame();
    world.goTo("other");
    frame();
    EXPECT_EQ(world.first<Probe>()->tag, "o");
    // Ids are compared rather than addresses, since a new element may be given the memory of one
    // that is gone.
    EXPECT_NE(world.first<Probe>()->id, firstId);
}

TEST_F(EngineFixture, FullRestartDiscardsTheKeptScreen) {
    int builds = 0;
    screen("kept", [&builds](World& w) {
        ++builds;
        w.keepCurrentScreen();
        w.create<Probe>(0, 0);
    });
    open("kept");
    world.fullRestart();
    frame();
    // One build came from open, the second from the start routine after the restart. Were the kept
    // screen brought back instead, its build function would not run again and the count would stay
    // at 1.
    EXPECT_EQ(builds, 2);
}

TEST_F(EngineFixture, OverlapWithAnOffset) {
    screen("t", [](World& w) {
        w.create<Probe>(100, 100);
        w.create<Probe>(196, 100)->tag = "right";  // boxes of 64 touch? no: 32 apart
    });
    open("t");
    Probe* p = world.first<Probe>();
    EXPECT_EQ(world.meeting(*p, 0, 0, "probe"), nullptr);
    // The offset takes p's box from 68..132 to 164..228 in x, exactly onto that of the right
    // probe.
    Element* found = world.meeting(*p, 96, 0, "probe");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(static_cast<Probe*>(found)->tag, "right");
    EXPECT_EQ(world.meeting(*p, -96, 0, "probe"), nullptr);
    // Moved 64 down, p spans y from 132 to 196 and the other probe 68 to 132, so they share just
    // the edge at 132.
    EXPECT_EQ(world.meeting(*p, 96, 64, "probe"), nullptr) << "boxes that only touch do not overlap";
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Remembers the answers that reach it.
class PromptProbe final : public Element {
public:
    static constexpr const char* kKind = "prompt_probe";
    int asked = 0;
    std::vector<PromptAnswer> answers;
    void onPromptAnswer(World&, const PromptAnswer& a) override { answers.push_back(a); }
};

TEST_F(EngineFixture, PromptAnswersArriveWithTheirIdentifier) {
    screen("t", [](World& w) { w.create<PromptProbe>(0, 0); });
    open("t");
    auto* probe = world.first<PromptProbe>();
    const int first = world.prompt("Naam speler 1", "Player 1");
    const int second = world.prompt("Cheat: ", "");
    EXPECT_NE(first, second);
    ASSERT_EQ(world.prompts().openPrompts().size(), 2u);
    EXPECT_EQ(world.prompts().openPrompts()[0].caption, "Naam speler 1");
    FrameInput in;
    // The second prompt is answered while the first is still open, so answers are matched by
    // identifier and not by the order of asking.
    in.answers.push_back({second, true, "plonk"});
    in.answers.push_back({999, true, "to no prompt"});
    frame(in);
    ASSERT_EQ(probe->answers.size(), 1u) << "an answer to no open prompt reaches nobody";
    EXPECT_EQ(probe->answers[0].id, second);
    EXPECT_TRUE(probe->answers[0].accepted);
    EXPECT_EQ(probe->answers[0].text, "plonk");
    in.answers = {{second, true, "again"}};
    frame(in);
    EXPECT_EQ(probe->answers.size(), 1u) << "a prompt is answered once";
    EXPECT_EQ(world.prompts().openPrompts().size(), 1u);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Orders a switch in one phase and notes what of its screen still runs afterwards.
class Switcher final : public Element {
public:
    static constexpr const char* kKind = "switcher";
    enum class Phase { timer, touch, update, overlap, none };
    Phase phase = Phase::none;
    std::string tag = "s";
    std::string to = "b";
    bool restart = false;
    bool armed = false;  // switches only once the test has entered its screen

    Switcher() { image = "coin"; }
    void onCreate(World&) override {
        note(tag + ".create");
        if (phase == Phase::timer) setTimer(0, 1);
    }
    // The world's start already runs one update and could order the switch before the frame under
    // test, so nothing is ordered until the test sets armed. The handlers that call this note
    // themselves first, then pass their own phase.
    void order(World& w, Phase now) {
        if (now != phase || !armed) return;
        if (restart) w.fullRestart();
        else w.goTo(to);
    }
    void onTimer(World& w, int) override {
        note(tag + ".timer");
        order(w, Phase::timer);
    }
    void onPress(World& w) override {
        note(tag + ".press");
        order(w, Phase::touch);
    }
    // Noted so that the touch case can show that a switch ordered in onPress also drops this
    // handler: its expected log has no pressAnywhere.
    void onPressAnywhere(World&) override { note(tag + ".pressAnywhere"); }
    void update(World& w) override {
        note(tag + ".update");
        order(w, Phase::update);
    }
    bool meets(const Element& o) const override { return o.kind == kKind; }
    void onOverlap(World& w, Element&) override {
        note(tag + ".overlap");
        order(w, Phase::overlap);
    }
    void draw(World&, Canvas&) override { note(tag + ".draw"); }
};

// Lets world.draw run without a real drawing surface: the drawing calls do nothing and text
// measures 0, while the elements note their own draw.
class NullCanvas final : public Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, Color, double) override {}
    double runWidth(const TextStyle&, std::string_view) override { return 0; }
    double lineHeight(FontRole) override { return 0; }
    void textRun(const TextStyle&, std::string_view, double, double, Color, double) override {}
    void circleOutline(double, double, double, double, Color, double) override {}
    void rectOutline(const Box&, double, Color, double) override {}
    void thickPolyline(const ThickPolyline&, Color, double) override {}
};

// Put in front of a probe, it clears the input on the release but leaves the press alone, so the
// probe still gets the press.
struct Releaser final : Element {
    static constexpr const char* kKind = "releaser";
    Releaser() { image = "coin"; }
    void onRelease(World& w) override {
        note("r.release");
        w.clearInput();
    }
};

// Notes presses and drawing but neither creation nor updates, so a frame's whole log is just the
// order of touches, and a drawing's log just the order of layers.
struct Layered final : Element {
    static constexpr const char* kKind = "layered";
    std::string tag;
    Layered() { image = "coin"; }
    void onPress(World&) override { note(tag + ".press"); }
    void draw(World&, Canvas&) override { note(tag + ".draw"); }
};

struct KeyProbe final : Element {
    static constexpr const char* kKind = "key_probe";
    void onKeyRelease(World&, Key k) override { note("key" + std::to_string(static_cast<int>(k))); }
};

struct Spinner final : Element {
    static constexpr const char* kKind = "spinner";
    Spinner() { image = "dobbelsteen"; frameSpeed = 1; }
};

TEST_F(EngineFixture, ASwitchEndsTheFrameOfTheScreenItLeaves) {
    using Phase = Switcher::Phase;
    struct Case {
        const char* name;
        Phase phase;
        bool restart;
        std::vector<std::string> expected;  // from the frame's start to the first drawing
    };
    // The logs share one shape: the switcher's handler, then b created, updated and drawn, with no
    // entry from the neighbour t that would come next. In the overlap case t.update does appear,
    // because updates finish before overlaps begin; t's own overlap is what gets dropped.
    const Case cases[] = {
        {"timer", Phase::timer, false, {"s.timer", "b.create", "b.update", "b.draw"}},
        {"touch", Phase::touch, false, {"s.press", "b.create", "b.update", "b.draw"}},
        {"update", Phase::update, false, {"s.update", "b.create", "b.update", "b.draw"}},
        {"overlap", Phase::overlap, false, {"s.update", "t.update", "s.overlap", "b.create", "b.update", "b.draw"}},
        {"restart in an update", Phase::update, true, {"s.update", "b.create", "b.update", "b.draw"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string a = "a" + std::to_string(++n), b = "b" + std::to_string(n);
        // The switcher comes first in every phase (the touch goes front to back, so it
        // stands in front); its neighbour overlaps it and would run next.
        screen(a, [c, b](World& w) {
            auto* s = w.create<Switcher>(100, 100);
            s->phase = c.phase;
            s->to = b;
            s->restart = c.restart;
            // Layer 1 brings the older s in front of t for the touch; with equal layers the newer
            // t would be pressed first.
            s->layer = 1;
            w.create<Switcher>(100, 100)->tag = "t";
        });
        screen(b, [](World& w) { w.create<Switcher>(800, 800)->tag = "b"; });
        // A restart opens the start routine's screen: here b.
        world.setStartRoutine([a](World& w) { w.goTo(a); });
        world.start();
        // The routine is replaced only after start(), so the world first opens a and the restart
        // then opens b.
        if (c.restart) world.setStartRoutine([b](World& w) { w.goTo(b); });
        world.first<Switcher>()->armed = true;
        log.clear();
        FrameInput in;
        if (c.phase == Phase::touch) in.pointer.push_back({PointerEvent::Type::press, 100, 100});
        frame(in);
        NullCanvas canvas;
        world.draw(canvas);
        EXPECT_EQ(world.screenName(), b) << c.name;
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(EngineFixture, AVeryShortTapCountsAsHeld) {
    screen("t", [](World& w) { w.create<Probe>(100, 100)->clearsInput = false; });
    open("t");
    for (bool clears : {false, true}) {
        // The release clears the input, as the die's does: the hold before it still
        // counts.
        world.first<Probe>()->clearsInput = false;
        // The releaser is created later at the same place, so it stands in front, gets the release
        // first and clears the input.
        if (clears) world.create<Releaser>(100, 100);
        log.clear();
        FrameInput in;
        in.pointer.push_back({PointerEvent::Type::press, 100, 100});
        in.pointer.push_back({PointerEvent::Type::release, 100, 100});
        frame(in);
        EXPECT_EQ(std::count(log.begin(), log.end(), "p.held"), 1) << "clears " << clears;
        EXPECT_EQ(std::count(log.begin(), log.end(), "p.press"), 1) << "clears " << clears;
        log.clear();
        frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "p.held"), 0) << "the pointer is up";
    }
}

TEST_F(EngineFixture, SeveralFingersAtOnceAndOnlyFingerOneTapsTheButtons) {
    screen("t", [](World& w) { w.create<Probe>(100, 100)->notesFingers = true; });
    open("t");
    log.clear();
    // Finger 2 presses on the probe, finger 1 elsewhere: only finger 1 presses and holds,
    // yet the probe hears both fingers, each under its own number.
    FrameInput in;
    in.pointer.push_back({PointerEvent::Type::press, 100, 100, 2});
    in.pointer.push_back({PointerEvent::Type::press, 500, 500, 1});
    frame(in);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.press"), 0) << "finger 2 is no tap on a button";
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.finger2-press"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.finger1-press"), 1);
    EXPECT_TRUE(world.finger(1).down);
    EXPECT_TRUE(world.finger(2).down);
    EXPECT_DOUBLE_EQ(world.finger(2).at.x, 100);
    EXPECT_DOUBLE_EQ(world.pointer().x, 500) << "the pointer is finger 1";
    // Finger 1 lifts while 2 stays down and moves.
    in = {};
    in.pointer.push_back({PointerEvent::Type::move, 130, 140, 2});
    in.pointer.push_back({PointerEvent::Type::release, 500, 500, 1});
    frame(in);
    EXPECT_FALSE(world.finger(1).down);
    EXPECT_TRUE(world.finger(2).down);
    EXPECT_DOUBLE_EQ(world.finger(2).at.y, 140);
    EXPECT_DOUBLE_EQ(world.pointer().x, 500) << "finger 2 moves no pointer";
    EXPECT_FALSE(world.pointerDown());
    // A finger lifted after the input was cleared in the same frame is up all the same.
    world.first<Probe>()->clearsInput = true;
    in = {};
    // The order matters: finger 1's press makes the probe clear the input before finger 2's
    // release is handed out. The world still has to record the lift, or finger 2 would stay down
    // with no later event to raise it.
    in.pointer.push_back({PointerEvent::Type::press, 100, 100, 1});
    in.pointer.push_back({PointerEvent::Type::release, 130, 140, 2});
    log.clear();
    frame(in);
    EXPECT_FALSE(world.finger(2).down) << "a lift no element saw still lifts";
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.finger2-release"), 0);
    // Finger numbers run from 1 to kFingers; asking for one outside that range gives a finger that
    // is up.
    EXPECT_FALSE(world.finger(0).down) << "no finger 0";
    EXPECT_FALSE(world.finger(kFingers + 1).down);
}

TEST(FingerNumbers, EachTouchTakesTheLowestFreeNumberAndTheMouseIsFingerOne) {
    FingerNumbers f;
    EXPECT_EQ(f.press(700), 1);
    EXPECT_EQ(f.press(31), 2);
    EXPECT_EQ(f.press(700), 1) << "a touch down already keeps its number";
    EXPECT_FALSE(f.takeMouse()) << "a touch holds finger 1";
    EXPECT_EQ(f.find(FingerNumbers::kMouseId), 0);
    EXPECT_EQ(f.lift(700), 1);
    EXPECT_EQ(f.lift(700), 0) << "lifted once";
    EXPECT_EQ(f.find(31), 2) << "the other keeps its number";
    EXPECT_TRUE(f.takeMouse());
    EXPECT_EQ(f.find(FingerNumbers::kMouseId), 1);
    EXPECT_EQ(f.press(5), 3);
    // Ids 100 to 106 take the seven numbers left, 4 to 10: 100 - 96 = 4 and 106 - 96 = 10.
    for (int id = 100; id < 107; ++id) EXPECT_EQ(f.press(id), id - 96);
    EXPECT_EQ(f.press(999), 0) << "ten fingers at most";
    EXPECT_TRUE(f.liftNumber(10));
    EXPECT_FALSE(f.liftNumber(10));
    EXPECT_EQ(f.press(999), 10);
}

TEST_F(EngineFixture, LayersOrderDrawingBackToFrontAndTouchesFrontToBack) {
    screen("t", [](World& w) {
        // The elements are created in an order that differs from their layers both forwards and
        // backwards, so neither log below can come from the order of creation alone.
        for (auto [tag, layer] : {std::pair{"high", 9}, {"low", 1}, {"hidden", 5}, {"mid", 5}}) {
            auto* e = w.create<Layered>(100, 100);
            e->tag = tag;
            e->layer = layer;
            e->visible = std::string(tag) != "hidden";
        }
    });
    open("t");
    log.clear();
    frame(tapAt(PointerEvent::Type::press, 100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"high.press", "mid.press", "low.press"}))
        << "front to back, newest first within a layer, and a hidden element takes no touch";
    log.clear();
    NullCanvas canvas;
    world.draw(canvas);
    EXPECT_EQ(log, (std::vector<std::string>{"low.draw", "mid.draw", "high.draw"}));
}

TEST_F(EngineFixture, KeysActWhenReleased) {
    screen("t", [](World& w) { w.create<KeyProbe>(0, 0); });
    open("t");
    log.clear();
    FrameInput down;
    down.keys.push_back({Key::shift, true});
    frame(down);
    EXPECT_TRUE(log.empty()) << "a key held down does nothing yet";
    FrameInput up;
    up.keys.push_back({Key::shift, false});
    frame(up);
    EXPECT_EQ(log, (std::vector<std::string>{"key" + std::to_string(static_cast<int>(Key::shift))}));
}

TEST_F(EngineFixture, AnimationWrapsWithinTheImagesFrames) {
    // The die's image has six frames; at one frame per frame it shows 0..5 and again.
    screen("t", [](World& w) { w.create<Spinner>(0, 0); });
    open("t");
    std::vector<int> seen;
    for (int i = 0; i < 13; ++i) {
        frame();
        // Read after the frame, so the first value is 1: the image starts at 0 and has already
        // moved on once. Thirteen frames make two full turns of six and one step more.
        seen.push_back(static_cast<int>(world.first<Spinner>()->frame));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1}));
}

using EngineDeathTest = EngineFixture;

// Where assertions are on a wiring slip ends the program at once with its message; in a
// release build the same slip is refused with the same message and changes nothing.
TEST_F(EngineDeathTest, WiringSlipsAreRefused) {
    screen("t", [](World& w) { w.create<Probe>(0, 0); });
    open("t");
    world.defineKind<Probe>();
    struct Slip {
        const char* message;
        std::function<bool()> slip;  // true where the slip was refused and changed nothing
    };
    // The goTo slip asks leaving() whether a switch is pending; the others read the refusal from
    // the call's own result.
    const std::vector<Slip> slips = {
        {"no such screen: \"nowhere\"", [&] { world.goTo("nowhere"); return !world.leaving(); }},
        {"screen defined twice: \"t\"", [&] { return !world.defineScreen("t", [](World&) {}); }},
        {"kind defined twice: \"probe\"", [&] { return !world.defineKind<Probe>(); }},
        {"no such kind: \"ghost\"", [&] { return world.createKind("ghost", 0, 0) == nullptr; }},
    };
    for (const auto& s : slips) {
        SCOPED_TRACE(s.message);
#ifndef NDEBUG
        // EXPECT_DEATH runs the slip in a child process and matches its error output against the
        // message, so the world in this process stays unchanged for the next slip.
        EXPECT_DEATH(s.slip(), s.message);
#else
        testing::internal::CaptureStderr();
        const bool refused = s.slip();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(refused);
        EXPECT_NE(said.find(s.message), std::string::npos) << said;
#endif
    }
}

}  // namespace
}  // namespace tk
