#pragma once
// A button: frame 0 normal, frame 1 pressed. A press shows frame 1; a release over it
// shows frame 0 and acts; a press released elsewhere leaves frame 1 and does nothing.
// The caption is drawn centred on it in white.
#include <string>

#include "draw/canvas.h"
#include "engine/element.h"

namespace tk {

class Button : public Element {
public:
    void onCreate(World&) override { frame = 0; frameSpeed = 0; }
    // A press shows the pressed face and clicks.
    void onPress(World& world) override;
    void onRelease(World& world) override {
        frame = 0;
        act(world);
    }
    void draw(World& world, Canvas& canvas) override;

protected:
    virtual void act(World&) = 0;
    virtual std::string caption(World&) const { return {}; }
    virtual FontRole captionFont() const { return FontRole::button; }
};

}  // namespace tk
