#pragma once
// What moves on its own while nobody touches the screen (the buddy's bob and wink, the
// waiting die's beat and its ring), described so that a front end can play it as layers
// over a canvas that stays still: a browser's compositor moves them at almost no cost,
// where a full-screen canvas that changes is copied whole for every frame it shows.
//
// In the layers mode an element that idles draws its pictures here instead of into the
// frame: a strip of pictures (each the same number of records), a point it grows
// about, and one step per logic frame of its cycle (which picture, how large, how far
// lifted, how opaque), with where in the cycle the frame counter stands. A layer lies
// over the whole frame, so one that anything drawn after it would cover is drawn into
// the frame after all. Without the mode (the desktop, the script runner) elements draw
// everything as always; the layers are presentation and never part of the game's state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/draw_list.h"
#include "draw/shape.h"

namespace tk {

class Element;

struct IdleStep {
    int picture = 0;
    double scale = 1, lift = 0, alpha = 1;
    friend bool operator==(const IdleStep&, const IdleStep&) = default;
};

struct IdleLayer {
    int element = 0;                 // the element's id
    std::size_t firstRecord = 0;     // its pictures' records in IdleLayers::pictures()
    std::size_t recordsPerPicture = 0;
    int pictures = 0;
    Box box;                         // what any of its pictures may paint, unmoved, in layout pixels
    double pivotX = 0, pivotY = 0;   // where it grows from
    std::size_t firstStep = 0;       // its cycle in IdleLayers::steps(), one step a logic frame
    int period = 0;                  // 0: it stands still
    int phase = 0;                   // the step shown in the frame drawn
    std::size_t drawnAt = 0;         // where it lies among the frame's records
    std::uint32_t look = 0;          // its pictures' records hashed: alike pictures, alike look
};

class IdleLayers {
public:
    explicit IdleLayers(Canvas& measure) : pictures_(measure), before_(measure) {}

    void setOn(bool on) { on_ = on; }
    bool on() const { return on_; }

    // A frame's drawing begins (into frame) and ends. end() gives true when a layer turned
    // out covered by what came after it: the frame is then to be drawn again, that layer
    // in it. The version counts every change to the layers' look (not to their phase).
    void begin(const DrawList& frame);
    bool end(const DrawList& frame);
    std::uint64_t version() const { return version_; }
    // Gives up on layers for this frame: everything is drawn into it.
    void stop();

    // Whether e draws itself as a layer in this frame.
    bool plays(const Element& e) const;
    // A layer for e: draw its pictures one after another into the canvas given, then add
    // its steps, then close. A layer whose pictures differ in their number of records is
    // dropped, and the element drawn into the frame from then on.
    Canvas& open(const Element& e, int pictures, double pivotX, double pivotY);
    void step(IdleStep s) { steps_.push_back(s); }
    void close(int phase);

    const std::vector<IdleLayer>& layers() const { return layers_; }
    const DrawList& pictures() const { return pictures_; }
    const std::vector<IdleStep>& steps() const { return steps_; }
    const IdleLayer* find(int element) const;

private:
    bool sameLook() const;

    bool on_ = false;
    const DrawList* frame_ = nullptr;
    std::vector<IdleLayer> layers_, layersBefore_;
    DrawList pictures_, before_;
    std::vector<IdleStep> steps_, stepsBefore_;
    std::vector<int> covered_;  // drawn into the frame for the rest of this frame's passes
    bool again_ = false;        // the next begin() draws the same frame again
    std::uint64_t version_ = 0;
    bool open_ = false;
};

}  // namespace tk
