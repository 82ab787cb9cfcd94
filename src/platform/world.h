#pragma once
// The world a handler sees: the shared state, the random source, the elements of the
// current screen, screen switches, input control, prompts and the data folder. It also
// owns the frame: Game code calls frame() once per frame and draw() to show it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/element.h"
#include "platform/frontend.h"
#include "platform/input.h"
#include "platform/prompt.h"
#include "platform/random.h"

namespace tk {

struct SharedState;
class Canvas;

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
    const std::string& dataDir() const { return services_.dataDir; }
    std::string dataPath(const std::string& file) const { return services_.dataDir + "/" + file; }
    // The data folder's writes and whether they are safe yet.
    Storage& storage() { return storage_; }

    // Screens and kinds.
    void defineScreen(const std::string& name, ScreenBuilder build);
    void defineKind(const std::string& kind, ElementFactory make);
    bool hasScreen(const std::string& name) const { return builders_.count(name) != 0; }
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
    // For kinds that one class serves under several names (a seat suffix).
    template <typename T>
    T* createNamed(const std::string& kind, double x, double y) {
        auto e = std::make_unique<T>();
        e->kind = kind;
        return static_cast<T*>(adopt(std::move(e), x, y));
    }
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
    template <typename T>
    T* first() {
        if (current_)
            for (auto& e : current_->elements)
                if (!e->removed())
                    if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    // The live elements as they stand now: a list of its own, so an element created
    // while a phase runs over it joins from the next phase.
    std::vector<Element*> live();
    std::vector<Element*> ofKind(const std::string& kind);
    Element* firstOfKind(const std::string& kind);
    // The first live element of kind, other than e, that overlaps e's shape moved by
    // (dx, dy).
    Element* meeting(const Element& e, double dx, double dy, const std::string& kind);

    // Screen flow. A switch ordered in a handler takes effect at the end of the frame.
    void goTo(const std::string& screen) { pendingScreen_ = screen; }
    void fullRestart() { pendingRestart_ = true; }
    void keepCurrentScreen() { if (current_) current_->kept = true; }
    bool currentKept() const { return current_ && current_->kept; }
    const std::string& screenName() const;
    Screen* currentScreen() { return current_.get(); }
    void setBackground(int layer, const std::string& image, double x = 0, double y = 0);
    const Background& background(int layer) const;
    void quit() { services_.quit(); }

    // Input.
    void clearInput() { inputCleared_ = true; }
    Point pointer() const { return pointer_; }
    bool pointerDown() const { return pointerDown_; }
    int prompt(std::string caption, std::string defaultText);
    PromptService& prompts() { return prompts_; }

    // The frame: timers, touch and key reactions, per-frame updates, overlap reactions,
    // then a pending screen switch. Drawing is separate.
    void frame(const FrameInput& input);
    void draw(Canvas& canvas);
    std::int64_t frameCount() const { return frameCount_; }

private:
    void enter(const std::string& name);
    void leaveCurrent();
    void sweep();
    std::vector<Element*> touchOrder();
    void dispatchPointer(const PointerEvent& ev);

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
    std::string pendingScreen_;
    bool pendingRestart_ = false;
    bool building_ = false;
    std::vector<Element*> awaitingCreate_;
    bool inputCleared_ = false;
    Point pointer_{960, 540};
    bool pointerDown_ = false;
    int nextId_ = 100000;
    std::int64_t frameCount_ = 0;
};

}  // namespace tk
