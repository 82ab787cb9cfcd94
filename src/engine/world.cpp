#include "engine/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "draw/canvas.h"
#include "draw/letterbox.h"

namespace tk {

World::World(SharedState& state, Services services)
    : state_(state), services_(std::move(services)), storage_(services_.dataDir, services_.persist) {}
World::~World() = default;

namespace {
// A wiring slip: refused in every build, and fatal where it can be caught early.
void refuse(const char* what, const std::string& name) {
    std::fprintf(stderr, "tapkeizer: %s \"%s\"\n", what, name.c_str());
#ifndef NDEBUG
    std::abort();
#endif
}
}  // namespace

bool World::defineScreen(const std::string& name, ScreenBuilder build) {
    if (builders_.count(name)) {
        refuse("screen defined twice:", name);
        return false;
    }
    builders_[name] = std::move(build);
    return true;
}

bool World::defineKind(const std::string& kind, ElementFactory make) {
    if (factories_.count(kind)) {
        refuse("kind defined twice:", kind);
        return false;
    }
    factories_[kind] = std::move(make);
    return true;
}

std::vector<std::string> World::kinds() const {
    std::vector<std::string> out;
    for (const auto& [kind, make] : factories_) out.push_back(kind);
    return out;
}

std::vector<std::string> World::screens() const {
    std::vector<std::string> out;
    for (const auto& [name, build] : builders_) out.push_back(name);
    return out;
}

void World::goTo(const std::string& screen) {
    if (!hasScreen(screen)) {
        refuse("no such screen:", screen);
        return;
    }
    pendingScreen_ = screen;
}

Element* World::createKind(const std::string& kind, double x, double y) {
    auto e = makeElement(kind);
    if (!e) {
        refuse("no such kind:", kind);
        return nullptr;
    }
    return adopt(std::move(e), x, y);
}

std::unique_ptr<Element> World::makeElement(const std::string& kind) const {
    auto it = factories_.find(kind);
    if (it == factories_.end()) return nullptr;
    auto e = it->second();
    e->kind = kind;
    return e;
}

void World::start() {
    pendingRestart_ = true;
    applySwitches(true);
}

std::uint64_t World::nextGameNumber() {
    static std::atomic<std::uint64_t> begun{0};
    return ++begun;
}

void World::restart() {
    current_.reset();
    installed_.reset();
    rebuilding_ = false;
    keptScreens_.clear();
    prompts_.clear();
    pendingScreen_.clear();
    pendingRestart_ = false;
    pointerDown_ = false;
    fingers_ = {};
    if (start_) start_(*this);
}

void World::applySwitches(bool updateEntered) {
    // An entered screen may order the next switch in its first updates; a few hops are
    // followed at once, a longer chain goes on in the next frame.
    constexpr int kMaxHops = 8;
    for (int hop = 0; hop < kMaxHops && leaving(); ++hop) {
        if (pendingRestart_) {
            restart();
            if (pendingScreen_.empty()) continue;
        }
        const std::string next = pendingScreen_;
        pendingScreen_.clear();
        enter(next);
        rebuilding_ = false;
        if (updateEntered && !leaving()) runUpdates();
    }
}

Element* World::adopt(std::unique_ptr<Element> e, double x, double y) {
    if (!current_) return nullptr;
    e->id = nextId_++;
    e->x = x;
    e->y = y;
    Element* raw = e.get();
    raw->animatedImage_ = raw->image;
    current_->elements.push_back(std::move(e));
    ++layoutVersion_;
    // While a screen is being built, creation handlers wait until every element of the
    // screen stands; afterwards they run at once.
    if (building_) awaitingCreate_.push_back(raw);
    else raw->onCreate(*this);
    return raw;
}

Element* World::adoptResting(Screen& screen, const std::string& kind, double x, double y) {
    auto e = makeElement(kind);
    if (!e) return nullptr;
    e->id = nextId_++;
    e->x = x;
    e->y = y;
    Element* raw = e.get();
    raw->animatedImage_ = raw->image;
    screen.elements.push_back(std::move(e));
    raw->onCreate(*this);
    return raw;
}

void World::remove(Element& e) {
    if (!e.removed_) ++layoutVersion_;
    e.removed_ = true;
}

void World::liveInto(std::vector<Element*>& out) {
    out.clear();
    if (!current_) return;
    for (auto& e : current_->elements)
        if (!e->removed_) out.push_back(e.get());
}

std::vector<Element*> World::live() {
    std::vector<Element*> out;
    if (!current_) return out;
    out.reserve(current_->elements.size());
    for (auto& e : current_->elements)
        if (!e->removed_) out.push_back(e.get());
    return out;
}

std::vector<Element*> World::ofKind(const std::string& kind) {
    std::vector<Element*> out;
    if (current_)
        for (auto& e : current_->elements)
            if (!e->removed_ && e->kind == kind) out.push_back(e.get());
    return out;
}

Element* World::firstOfKind(const std::string& kind) {
    if (current_)
        for (auto& e : current_->elements)
            if (!e->removed_ && e->kind == kind) return e.get();
    return nullptr;
}

Element* World::meeting(const Element& e, double dx, double dy, const std::string& kind) {
    if (!current_) return nullptr;
    std::optional<Shape> s;  // only worked out once a candidate of the kind turns up
    for (auto& o : current_->elements) {
        if (o.get() == &e || o->removed_ || o->kind != kind) continue;
        if (!s) s = moved(e.shape(), dx, dy);
        if (overlaps(*s, o->shape())) return o.get();
    }
    return nullptr;
}

const std::string& World::screenName() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

Screen* World::keptScreen(const std::string& name) {
    auto it = keptScreens_.find(name);
    return it == keptScreens_.end() ? nullptr : it->second.get();
}

void World::installKeptScreen(std::unique_ptr<Screen> screen, int nextId) {
    screen->kept = true;
    installed_ = std::move(screen);
    nextId_ = nextId;
}

void World::setBackground(int layer, const std::string& image, double x, double y) {
    if (current_ && layer >= 0 && layer < 2) current_->backgrounds[static_cast<std::size_t>(layer)] = {image, x, y};
}

const Background& World::background(int layer) const {
    static const Background none;
    if (!current_ || layer < 0 || layer >= 2) return none;
    return current_->backgrounds[static_cast<std::size_t>(layer)];
}

int World::prompt(std::string caption, std::string defaultText, std::string insertText) {
    return prompts_.open(std::move(caption), std::move(defaultText), std::move(insertText));
}

void World::leaveCurrent() {
    if (!current_) return;
    sweep();
    if (current_->kept && !rebuilding_) keptScreens_[current_->name] = std::move(current_);
    current_.reset();
}

void World::enter(const std::string& name) {
    leaveCurrent();
    ++layoutVersion_;
    if (installed_ && installed_->name == name) {
        keptScreens_.erase(name);
        current_ = std::move(installed_);
        return;
    }
    if (auto it = keptScreens_.find(name); it != keptScreens_.end()) {
        // A kept screen comes back exactly as it was left; nothing is created again.
        current_ = std::move(it->second);
        keptScreens_.erase(it);
        return;
    }
    current_ = std::make_unique<Screen>();
    current_->name = name;
    auto b = builders_.find(name);
    if (b == builders_.end()) return;
    building_ = true;
    awaitingCreate_.clear();
    b->second(*this);
    building_ = false;
    const auto placed = std::move(awaitingCreate_);
    awaitingCreate_.clear();
    for (auto* e : placed)
        if (!e->removed_) e->onCreate(*this);
    sweep();
}

void World::sweep() {
    if (!current_) return;
    auto& els = current_->elements;
    els.erase(std::remove_if(els.begin(), els.end(), [](const auto& e) { return e->removed_; }), els.end());
}

std::vector<Element*> World::touchOrder() {
    // Front to back: the highest layer first, and within a layer the newest first.
    auto list = live();
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(), [](const Element* a, const Element* b) { return a->layer > b->layer; });
    return list;
}

void World::dispatchPointer(const PointerEvent& ev) {
    pointer_ = {ev.x, ev.y};
    if (ev.type == PointerEvent::Type::move) return;
    const bool press = ev.type == PointerEvent::Type::press;
    pointerDown_ = press;
    for (auto* e : touchOrder()) {
        if (inputCleared_ || leaving()) return;
        if (e->removed_ || !e->visible) continue;
        if (!contains(e->shape(), pointer_)) continue;
        if (press) e->onPress(*this);
        else e->onRelease(*this);
    }
    for (auto* e : live()) {
        if (inputCleared_ || leaving()) return;
        if (e->removed_) continue;
        if (press) e->onPressAnywhere(*this);
        else e->onReleaseAnywhere(*this);
    }
}

void World::dispatchFinger(const PointerEvent& ev) {
    for (auto* e : live()) {
        if (inputCleared_ || leaving()) return;
        if (!e->removed_) e->onFinger(*this, ev);
    }
}

void World::runHeld() {
    for (auto* e : live()) {
        if (inputCleared_ || leaving()) return;
        if (!e->removed_) e->onHeldAnywhere(*this);
    }
}

void World::runUpdates() {
    liveInto(updateList_);
    for (auto* e : updateList_) {
        if (leaving()) return;
        if (!e->removed_) e->update(*this);
    }
    sweep();
}

void World::frame(const FrameInput& input) {
    ++frameCount_;
    cues_.clear();
    inputCleared_ = false;
    // A switch ordered outside a frame (by a tool or a test) comes first; this frame's
    // own updates follow before anything is drawn.
    applySwitches(false);
    runPhases(input);
    applySwitches(true);
}

void World::runPhases(const FrameInput& input) {
    // Each phase ends the frame's work when a handler in it ordered a switch of screen.
    if (!runTimers()) return;
    sweep();
    runPointer(input);
    runKeysAndAnswers(input);
    if (leaving()) return;
    sweep();
    // 3. Per-frame updates.
    runUpdates();
    if (leaving()) return;
    if (!runOverlaps()) return;
    sweep();
    runAnimation();
}

bool World::runTimers() {
    // 1. Timers count down; those reaching zero fire. All of them count first, so a
    // timer that a handler sets in this phase starts counting in the next frame.
    auto& due = dueTimers_;
    due.clear();
    liveInto(timerList_);
    for (auto* e : timerList_) {
        for (int t = 0; t < Element::kTimerCount; ++t) {
            auto& left = e->timers_[static_cast<std::size_t>(t)];
            if (left > 0 && --left == 0) {
                left = -1;
                due.emplace_back(e, t);
            }
        }
    }
    for (auto [e, t] : due) {
        if (leaving()) return false;
        if (!e->removed_) e->onTimer(*this, t);
    }
    return true;
}

void World::runPointer(const FrameInput& input) {
    // 2. Touch reactions. A press released within the same frame was held in between,
    // so "held" reactions run before that release as they would for a slower tap;
    // otherwise they run once the frame's pointer events are through.
    bool heldRan = false;
    for (std::size_t i = 0; i < input.pointer.size(); ++i) {
        const auto& ev = input.pointer[i];
        // Where each finger is and whether it is down follows every event, also those no
        // element gets to see, so a finger lifted now is never taken for one still down.
        const bool known = ev.finger >= 1 && ev.finger <= kFingers;
        if (known) {
            auto& f = fingers_[static_cast<std::size_t>(ev.finger - 1)];
            f.at = {ev.x, ev.y};
            if (ev.type != PointerEvent::Type::move) f.down = ev.type == PointerEvent::Type::press;
        }
        if (inputCleared_ || leaving()) continue;
        if (known) dispatchFinger(ev);
        if (ev.finger != 1 || inputCleared_ || leaving()) continue;
        dispatchPointer(ev);
        if (ev.type != PointerEvent::Type::press || heldRan) continue;
        const bool releasedLater = std::any_of(input.pointer.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               input.pointer.end(), [](const PointerEvent& later) {
                                                   return later.type == PointerEvent::Type::release && later.finger == 1;
                                               });
        if (releasedLater && !inputCleared_ && !leaving()) {
            runHeld();
            heldRan = true;
        }
    }
    if (!heldRan && !inputCleared_ && !leaving() && pointerDown_) runHeld();
}

void World::runKeysAndAnswers(const FrameInput& input) {
    // 2. Key and prompt reactions, after the touches.
    for (const auto& k : input.keys) {
        if (inputCleared_ || leaving()) break;
        if (k.down) continue;  // keys act when they are released
        for (auto* e : live()) {
            if (inputCleared_ || leaving()) break;
            if (!e->removed_) e->onKeyRelease(*this, k.key);
        }
    }
    for (const auto& a : input.answers) {
        if (leaving()) break;
        if (!prompts_.close(a)) continue;
        if (a.accepted && engineCues_.promptOk) cue(*engineCues_.promptOk);
        for (auto* e : live()) {
            if (leaving()) break;
            if (!e->removed_) e->onPromptAnswer(*this, a);
        }
    }
}

bool World::runOverlaps() {
    // 4. Overlap reactions, for every pair that overlaps. Which pairs may meet depends
    // only on the elements standing, so the list of pairs is kept until one comes or goes.
    if (pairsVersion_ != layoutVersion_) {
        overlapPairs_.clear();
        liveInto(overlapList_);
        for (auto* e : overlapList_)
            for (auto* o : overlapList_)
                if (o != e && e->meets(*o)) overlapPairs_.emplace_back(e, o);
        pairsVersion_ = layoutVersion_;
    }
    for (auto [e, o] : overlapPairs_) {
        if (leaving()) return false;
        if (e->removed_ || o->removed_) continue;
        if (overlaps(e->shape(), o->shape())) e->onOverlap(*this, *o);
    }
    return true;
}

void World::runAnimation() {
    // Image animation, after the overlaps.
    liveInto(animationList_);
    for (auto* e : animationList_) {
        // An image set in this frame shows the frame it was given before it moves on.
        if (e->image != e->animatedImage_) {
            e->animatedImage_ = e->image;
            continue;
        }
        if (e->frameSpeed == 0) continue;
        const int n = e->imageFrameCount();
        e->frame += e->frameSpeed;
        if (n > 0 && (e->frame >= n || e->frame < 0)) e->frame = std::fmod(std::fmod(e->frame, n) + n, n);
    }
}

int World::framesToNextTimer() const {
    int next = -1;
    if (!current_) return next;
    for (const auto& e : current_->elements) {
        if (e->removed_) continue;
        for (int left : e->timers_)
            if (left > 0 && (next < 0 || left < next)) next = left;
    }
    return next;
}

void World::draw(Canvas& canvas) {
    if (!current_) return;
    for (std::size_t layer = 0; layer < current_->backgrounds.size(); ++layer) {
        const auto& bg = current_->backgrounds[layer];
        if (bg.image.empty()) continue;
        canvas.image(bg.image, 0, bg.x, bg.y, 1, 1, 0, colors::white, 1);
        if (layer == 0) drawBeyondTheFrame(canvas, bg);
    }
    // In layer order, the order of creation within a layer; kept in a list of the
    // world's own and sorted in place, so drawing a frame allocates nothing.
    auto& list = drawOrder_;
    list.clear();
    for (auto& e : current_->elements)
        if (!e->removed_) list.push_back(e.get());
    for (std::size_t i = 1; i < list.size(); ++i)
        for (std::size_t j = i; j > 0 && list[j - 1]->layer > list[j]->layer; --j) std::swap(list[j - 1], list[j]);
    for (auto* e : list)
        if (e->visible) e->draw(*this, canvas);
    for (auto* e : list) e->drawOverlay(*this, canvas);
}

void World::drawBeyondTheFrame(Canvas& canvas, const Background& bg) {
    // A window wider or taller than 16:9 shows the bars beside the frame: there the
    // backdrop goes on, mirrored at the frame's edges so that it runs on without a seam,
    // and a little darker, so the eye finds the frame. Nothing there takes a touch. In a
    // 16:9 window all of it lies outside and is never seen.
    constexpr double kBeyondShade = 0.3;
    constexpr double w = kLayoutWidth, h = kLayoutHeight;
    const struct {
        double x, y, sx, sy;
    } sides[] = {{-w, 0, -1, 1}, {w, 0, -1, 1}, {0, -h, 1, -1}, {0, h, 1, -1}};
    for (const auto& side : sides) {
        canvas.image(bg.image, 0, bg.x + side.x, bg.y + side.y, side.sx, side.sy, 0, colors::white, 1);
        if (!beyondShade_.empty() && beyondShadeWidth_ > 0 && beyondShadeHeight_ > 0)
            canvas.image(beyondShade_, 0, side.x, side.y, w / beyondShadeWidth_, h / beyondShadeHeight_, 0,
                         colors::white, kBeyondShade);
    }
}

}  // namespace tk
