#pragma once
// The world a handler sees: the shared state, the random source, the elements of the
// current screen, screen switches, input control, prompts and the data folder. It also
// owns the frame: Game code calls frame() once per frame and draw() to show it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/frontend.h"
#include "engine/input.h"
#include "engine/prompt.h"
#include "engine/random.h"
#include "sound/cue_list.h"

namespace tk {

struct SharedState;
class Canvas;
class IdleLayers;

// A screen: its elements in creation order and its two picture layers (0 the backdrop
// at the back, 1 the board design in front of it).
struct Background {
    std::string image;  // empty: the layer shows nothing
    double x = 0, y = 0;
};

struct Screen {
    std::string name;
    std::vector<std::unique_ptr<Element>> elements;
    std::array<Background, 2> backgrounds;
    bool kept = false;
};

// What the drawing step keeps for itself (a die tumbling, a pawn hopping, a floating
// note): owned by the game, read by elements while they draw. It is never part of the
// game's state: not saved, not dumped, no touches, no overlaps.
class DrawState {
public:
    virtual ~DrawState() = default;
};

// A piece that a room above the engine keeps with each world for itself (the board's
// answer to a card panel, the pause menu's snapshot ticket): made on its first use, it
// lasts as long as the world. Like the draw state it is no part of the game: not saved,
// not dumped, and a restart leaves it as it stands.
class WorldPart {
public:
    virtual ~WorldPart() = default;
};

class World {
public:
    using ScreenBuilder = std::function<void(World&)>;
    using ElementFactory = std::function<std::unique_ptr<Element>()>;

    World(SharedState& state, Services services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    SharedState& state() { return state_; }
    Random& rng() { return rng_; }
    // Seeds the random source from the front end's clock.
    void seedFromClock() { rng_.reseed(services_.clockSeed()); }
    // The front end's clock as a number, apart from the random source (a game's mark).
    std::uint64_t clockValue() const { return services_.clockSeed(); }
    // Counts the games begun in this run of the program, over every world it holds, 1
    // for the first: a clock that stands still (a seed given for a test or a replay)
    // still tells two games of one run apart.
    static std::uint64_t nextGameNumber();
    const std::string& dataDir() const { return services_.dataDir; }
    const Services& services() const { return services_; }
    std::string dataPath(const std::string& file) const { return services_.dataDir + "/" + file; }
    // The data folder's writes and whether they are safe yet.
    Storage& storage() { return storage_; }

    // Screens and kinds. A name defined twice is refused, and so is going to a screen
    // that was never defined: the current screen stays and a line goes to stderr (debug
    // builds stop there, so a slip shows in the tests).
    bool defineScreen(const std::string& name, ScreenBuilder build);
    bool defineKind(const std::string& kind, ElementFactory make);
    template <typename T>
    bool defineKind() {
        return defineKind(T::kKind, [] { return std::make_unique<T>(); });
    }
    template <typename... T>
    void defineKinds() {
        (defineKind<T>(), ...);
    }
    // A family of numbered kinds served by one class: prefix1 .. prefixN, each made with
    // init(element, n) (a seat, a line, a glass).
    template <typename T, typename Init>
    void defineFamily(const std::string& prefix, int count, Init init) {
        for (int n = 1; n <= count; ++n)
            defineKind(prefix + std::to_string(n), [n, init] {
                auto e = std::make_unique<T>();
                init(*e, n);
                return e;
            });
    }
    bool hasScreen(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> kinds() const;
    // Every screen defined, by name in alphabetical order.
    std::vector<std::string> screens() const;
    std::unique_ptr<Element> makeElement(const std::string& kind) const;
    // What a start and a full restart run (the start-up routine and the first screen).
    void setStartRoutine(std::function<void(World&)> start) { start_ = std::move(start); }
    void start();

    // Elements of the current screen.
    template <typename T>
    T* create(double x, double y) {
        auto e = std::make_unique<T>();
        e->kind = T::kKind;
        return static_cast<T*>(adopt(std::move(e), x, y));
    }
    // Creates an element of a defined kind through its factory, for kinds that one class
    // serves under several names; nullptr for a kind never defined.
    Element* createKind(const std::string& kind, double x, double y);
    Element* adopt(std::unique_ptr<Element> e, double x, double y);
    void remove(Element& e);

    template <typename T>
    std::vector<T*> each() {
        std::vector<T*> out;
        if (current_)
            for (auto& e : current_->elements)
                if (!e->removed())
                    if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
        return out;
    }
    // Calls f for every live element of class T, in order, without making a list (the
    // drawing step walks them every frame); f must create no element.
    template <typename T, typename F>
    void forEach(F f) {
        if (current_)
            for (auto& e : current_->elements)
                if (!e->removed())
                    if (auto* t = dynamic_cast<T*>(e.get())) f(*t);
    }
    template <typename T>
    T* first() {
        if (current_)
            for (auto& e : current_->elements)
                if (!e->removed())
                    if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    // Calls f for every live element of kind, in order, without making a list; f must
    // create no element (removing is fine: a removed one is skipped).
    template <typename F>
    void forEachOfKind(const std::string& kind, F f) {
        if (!current_) return;
        for (auto& e : current_->elements)
            if (!e->removed() && e->kind == kind) f(*e);
    }
    // Counts every change to which elements stand on the current screen (a creation, a
    // removal, a switch of screen), so a result that depends only on that can be kept.
    std::uint64_t layoutVersion() const { return layoutVersion_; }

    // The live elements as they stand now: a list of its own, so an element created
    // while a phase runs over it joins from the next phase.
    std::vector<Element*> live();
    std::vector<Element*> ofKind(const std::string& kind);
    Element* firstOfKind(const std::string& kind);
    // The first live element of kind, other than e, that overlaps e's shape moved by
    // (dx, dy).
    Element* meeting(const Element& e, double dx, double dy, const std::string& kind);

    // Screen flow. A switch ordered in a handler ends the frame's work on the screen it
    // leaves: once the handler returns, nothing more of that screen runs in this frame.
    // The screen entered runs its per-frame updates before it is first drawn. Ordered
    // outside a frame, the switch comes at the start of the next one.
    void goTo(const std::string& screen);
    void fullRestart() { pendingRestart_ = true; }
    // Builds the current screen afresh, as on a first entry; a kept screen's resting
    // state is dropped for it.
    void rebuildCurrentScreen() {
        if (!current_) return;
        pendingScreen_ = current_->name;
        rebuilding_ = true;
    }
    bool leaving() const { return pendingRestart_ || !pendingScreen_.empty(); }
    void keepCurrentScreen() { if (current_) current_->kept = true; }
    bool currentKept() const { return current_ && current_->kept; }
    const std::string& screenName() const;
    Screen* currentScreen() { return current_.get(); }
    // A kept screen resting while another is shown, or nullptr.
    Screen* keptScreen(const std::string& name);
    // Puts a whole kept screen in place of the one under its name (a restored game's
    // board), resting or shown; the next element made gets nextId. Going to the screen
    // shows it; until then the current screen runs on untouched.
    void installKeptScreen(std::unique_ptr<Screen> screen, int nextId);
    // Places an element of a defined kind on a kept screen while it rests (a player who
    // joins during a pause), with the next identifier, and runs its creation handler;
    // nullptr for a kind never defined.
    Element* adoptResting(Screen& screen, const std::string& kind, double x, double y);
    // Drops the resting copy of a kept screen, so its next entry builds it afresh.
    void forgetKeptScreen(const std::string& name) { keptScreens_.erase(name); }
    void setBackground(int layer, const std::string& image, double x = 0, double y = 0);
    // The image the game lays over the backdrop's continuation beyond the frame, to dim
    // it, and its own size, which is stretched over the frame's; none for an empty name.
    void setBeyondShade(std::string image, double width, double height) {
        beyondShade_ = std::move(image);
        beyondShadeWidth_ = width;
        beyondShadeHeight_ = height;
    }
    const Background& background(int layer) const;
    void quit() { services_.quit(); }


    // The world's piece of type T (a WorldPart), made on the first call.
    template <typename T>
    T& part() {
        for (auto& p : parts_)
            if (auto* t = dynamic_cast<T*>(p.get())) return *t;
        parts_.push_back(std::make_unique<T>());
        return static_cast<T&>(*parts_.back());
    }

    // Input.
    void clearInput() { inputCleared_ = true; }
    Point pointer() const { return pointer_; }
    bool pointerDown() const { return pointerDown_; }
    // Finger n (1..kFingers) as it stands: down or up, and where it was last.
    struct Finger {
        bool down = false;
        Point at{960, 540};
    };
    Finger finger(int n) const {
        return n >= 1 && n <= kFingers ? fingers_[static_cast<std::size_t>(n - 1)] : Finger{};
    }
    int prompt(std::string caption, std::string defaultText, std::string insertText = {});
    PromptService& prompts() { return prompts_; }

    // The frame: timers, touch and key reactions, per-frame updates, overlap reactions,
    // then a pending screen switch. Drawing is separate.
    void frame(const FrameInput& input);
    void draw(Canvas& canvas);
    void setDrawState(DrawState* look) { drawState_ = look; }
    template <typename T>
    T* drawState() const { return dynamic_cast<T*>(drawState_); }
    std::int64_t frameCount() const { return frameCount_; }
    // What idles is drawn as layers (idle_layers.h) while a front end gives them; nullptr
    // draws everything into the frame.
    void setIdleLayers(IdleLayers* layers) { idleLayers_ = layers; }
    IdleLayers* idleLayers() const { return idleLayers_; }
    // Logic frames until the first timer of the current screen fires, -1 when none runs.
    int framesToNextTimer() const;

    // What sounds in this frame (sound/cue_list.h): handlers add a cue, the frame's start
    // clears them. A game that nobody hears (the simulator) switches them off.
    void cue(CueId c) {
        if (cuesOn_) cues_.add(c);
    }
    // The cues the engine adds itself, named by the game: a button that goes down, and a
    // text prompt answered with OK as the world hands the answer on. None until named.
    struct EngineCues {
        std::optional<CueId> press, promptOk;
    };
    void setEngineCues(EngineCues c) { engineCues_ = c; }
    const EngineCues& engineCues() const { return engineCues_; }
    CueList& cues() { return cues_; }
    void setCuesOn(bool on) { cuesOn_ = on; }
    bool cuesOn() const { return cuesOn_; }
    // The next identifier an element gets; with the element order it completes the
    // picture of a screen (order decides touches and which of two squares makes way).
    int nextId() const { return nextId_; }

private:
    void drawBeyondTheFrame(Canvas& canvas, const Background& bg);
    void restart();
    void applySwitches(bool updateEntered);
    void runUpdates();
    void runHeld();
    void runPhases(const FrameInput& input);
    // The phases of runPhases in their order; those that give false, or leave leaving()
    // set, end the frame's work on this screen.
    bool runTimers();
    void runPointer(const FrameInput& input);
    void runKeysAndAnswers(const FrameInput& input);
    bool runOverlaps();
    void runAnimation();
    void enter(const std::string& name);
    void leaveCurrent();
    void sweep();
    std::vector<Element*> touchOrder();
    // Fills out with the live elements as they stand now; the phases keep one list each
    // and reuse it frame after frame.
    void liveInto(std::vector<Element*>& out);
    void dispatchPointer(const PointerEvent& ev);
    void dispatchFinger(const PointerEvent& ev);

    SharedState& state_;
    Services services_;
    Storage storage_;
    Random rng_;
    PromptService prompts_;
    std::map<std::string, ScreenBuilder> builders_;
    std::map<std::string, ElementFactory> factories_;
    std::function<void(World&)> start_;
    std::unique_ptr<Screen> current_;
    std::map<std::string, std::unique_ptr<Screen>> keptScreens_;
    std::unique_ptr<Screen> installed_;  // replaces its screen at the next entry
    std::uint64_t layoutVersion_ = 0;
    std::vector<Element*> drawOrder_;  // draw's own list of the live elements, kept for its memory
    std::vector<Element*> timerList_, updateList_, overlapList_, animationList_;
    std::vector<std::pair<Element*, int>> dueTimers_;
    std::vector<std::pair<Element*, Element*>> overlapPairs_;
    std::uint64_t pairsVersion_ = ~std::uint64_t{0};
    std::string pendingScreen_;
    bool pendingRestart_ = false;
    bool rebuilding_ = false;
    bool building_ = false;
    std::vector<Element*> awaitingCreate_;
    bool inputCleared_ = false;
    Point pointer_{960, 540};
    bool pointerDown_ = false;
    std::array<Finger, kFingers> fingers_{};
    int nextId_ = 100000;
    std::int64_t frameCount_ = 0;
    DrawState* drawState_ = nullptr;
    IdleLayers* idleLayers_ = nullptr;
    CueList cues_;
    EngineCues engineCues_;
    bool cuesOn_ = true;
    std::vector<std::unique_ptr<WorldPart>> parts_;
    std::string beyondShade_;
    double beyondShadeWidth_ = 0, beyondShadeHeight_ = 0;
};

}  // namespace tk
