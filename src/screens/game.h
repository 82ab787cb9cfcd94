#pragma once
// The whole game: the shared state and the world with every screen and kind defined.
#include <string>

#include "platform/world.h"
#include "state/shared_state.h"

namespace tk {

class Game {
public:
    explicit Game(Services services);
    SharedState state;
    World world;

    void frame(const FrameInput& input) { world.frame(input); }
    void draw(Canvas& canvas) { world.draw(canvas); }

    // The screen that the program and a full restart open on, after the start-up
    // routine; tools may pick another.
    void setFirstScreen(std::string name) { firstScreen_ = std::move(name); }
    const std::string& firstScreen() const { return firstScreen_; }
    bool hasScreen(const std::string& name) const { return world.hasScreen(name); }

private:
    std::string firstScreen_;
};

}  // namespace tk
