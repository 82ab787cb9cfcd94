// Any text as a script: it is refused with a line number or it runs, for a bounded
// number of frames, without undefined behaviour, and its dumps are JSON.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/script_player.h"
#include "fuzz_support.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::fuzz::DataDir dir;
    const std::string text(reinterpret_cast<const char*>(data), size);
    tk::ScriptError error;
    auto player = tk::ScriptPlayer::parse(text, error);
    if (!player) {
        tk::fuzz::check(error.line >= 1, "a refused script names its line");
        return 0;
    }
    dir.clear();
    tk::fuzz::QuietStderr quiet;
    tk::Game game(dir.services());
    game.world.start();
    std::ostringstream dumps;
    tk::FrameInput input;
    for (int frame = 0; frame < 300 && player->nextFrame(game, input, dumps, error); ++frame) game.frame(input);
    std::istringstream lines(dumps.str());
    for (std::string line; std::getline(lines, line);)
        tk::fuzz::check(nlohmann::json::accept(line), "a dump is not JSON");
    return 0;
}
