#pragma once
// The script language of tapkeizer-script and of the desktop's --script: one command a
// line, input queued for the next frames, dumps of the whole state as JSON lines.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input.h"

namespace tk {

class Game;

struct ScriptError {
    int line = 0;
    std::string message;
};

class ScriptPlayer {
public:
    // Reads the whole script; a line that is not a command gives an error.
    static std::optional<ScriptPlayer> parse(const std::string& text, ScriptError& error);
    // Reads and parses a script file; a file that cannot be read gives an error on line 0.
    static std::optional<ScriptPlayer> load(const std::string& path, ScriptError& error);

    // Runs commands up to the next frame that is due and gives that frame's input.
    // Returns false when the script has ended, or on an error (error.line set).
    bool nextFrame(Game& game, FrameInput& input, std::ostream& dumps, ScriptError& error);

    struct Command {
        enum class Op { frames, pressAt, releaseAt, move, pressKind, releaseKind, tapKind, tapAt, key, answer, cancel, set, dump };
        Op op = Op::frames;
        int line = 0;
        int count = 0;     // frames
        int finger = 1;    // press, move and release at a point: 1..kFingers
        double x = 0, y = 0;
        std::string kind;  // element kind, key name or field name
        int index = 0;     // element index, or the prompt an answer or cancel is for (0: the latest)
        bool optional = false;  // tap?
        std::string text;  // answer text or set value
    };

private:
    // Steps still to run for the current command (a tap is press, frame, release, frame);
    // a frames command only counts down.
    struct Step {
        enum class Kind { frame, pointer, keyDown, keyUp } kind = Kind::frame;
        PointerEvent pointer;
        Key key = Key::back;
    };
    bool expand(Game& game, const Command& c, std::ostream& dumps, ScriptError& error);

    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::vector<Step> pending_;
    std::size_t pendingPos_ = 0;
    int framesLeft_ = 0;
    FrameInput queued_;
};

// The dump line: frame, screen, the whole shared state and every live element. Without
// the frame count it is the game's whole state, for telling whether a frame changed it.
std::string dumpGame(Game& game, bool withFrame = true);

// Sets a shared-state field by its name; false for an unknown name or a bad value.
bool setStateField(Game& game, const std::string& name, const std::string& value);

}  // namespace tk
