#pragma once
// An element of a screen: common state (position, image, timers ...) plus handlers that
// default to doing nothing. Each element kind is one small subclass.
#include <array>
#include <string>
#include <string_view>

#include "engine/archive.h"
#include "draw/color.h"
#include "engine/input.h"
#include "draw/shape.h"

namespace tk {

class World;
class Canvas;
struct ImageInfo;

class Element {
public:
    static constexpr int kTimerCount = 4;

    virtual ~Element() = default;

    // Common state.
    int id = 0;
    std::string kind;
    double x = 0, y = 0;
    std::string image;       // name in the asset manifest, empty for none
    double frame = 0;        // image frame shown
    double frameSpeed = 0;   // frames advanced per game frame
    double scaleX = 1, scaleY = 1;
    double angle = 0;
    Color tint = colors::white;
    double alpha = 1;
    bool visible = true;
    int layer = 0;           // higher layers are drawn over lower ones and touched first

    // Timers count frames: set to N, the timer fires N frames later; 0 or less is idle.
    void setTimer(int timer, int frames);
    int timerLeft(int timer) const { return timers_[static_cast<std::size_t>(timer)]; }
    const std::array<int, kTimerCount>& timers() const { return timers_; }
    bool removed() const { return removed_; }

    // Handlers.
    virtual void onCreate(World&) {}
    virtual void onTimer(World&, int /*timer*/) {}
    virtual void onPress(World&) {}
    virtual void onRelease(World&) {}
    virtual void onPressAnywhere(World&) {}
    virtual void onReleaseAnywhere(World&) {}
    virtual void onHeldAnywhere(World&) {}
    // Every finger's press, move and release anywhere (the mouse as finger 1), for a
    // game that reads several at once; the handlers above follow finger 1 only.
    virtual void onFinger(World&, const PointerEvent&) {}
    virtual void onKeyRelease(World&, Key) {}
    virtual void update(World&) {}
    // Overlap reactions run, each frame, for every other element this one wants to meet
    // and overlaps. Whom an element meets may depend on the other's kind only (the
    // world keeps the pairs until an element comes or goes).
    virtual bool meets(const Element&) const { return false; }
    virtual void onOverlap(World&, Element& /*other*/) {}
    virtual void onPromptAnswer(World&, const PromptAnswer&) {}
    virtual void draw(World& world, Canvas& canvas);
    // Drawn after every element's normal drawing, hidden elements' too (the developer
    // overlay).
    virtual void drawOverlay(World&, Canvas&) {}
    // The overlap and touch shape; by default the image's box from the manifest.
    virtual Shape shape() const;
    // The element's own fields, listed once for snapshot, restore and dump.
    virtual void fields(Archive&) {}
    // The state every element has, listed once beside them: kind, id, position, image,
    // frame and its speed, scale, angle, tint, opacity, visibility, layer and timers.
    void commonFields(Archive& a);

    // Draws the image as the common state says (the default drawing).
    void drawSelf(Canvas& canvas) const;
    int imageFrameCount() const;
    // The manifest's entry of the image shown, or nullptr.
    const ImageInfo* imageInfo() const;

private:
    friend class World;
    mutable const ImageInfo* info_ = nullptr;  // looked up again when image changes
    mutable std::string infoFor_;
    std::string animatedImage_;  // the image the last animation step saw
    std::array<int, kTimerCount> timers_{-1, -1, -1, -1};
    bool removed_ = false;
};

}  // namespace tk
