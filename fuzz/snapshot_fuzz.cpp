// Any bytes as "pauze.dat": the loader refuses them whole or the game carries on from
// them, runs and draws without undefined behaviour, and its own snapshot of that game
// reads back.
#include <cstdint>

#include "fuzz_support.h"
#include "draw/canvas.h"
#include "game/game.h"
#include "state/snapshot.h"

namespace {

// Draws nothing, yet gives usable sizes so that layout code still has something to work with: 20 a
// byte, not a character, so "abc" is 60 wide and a two-byte letter 40.
class NullCanvas final : public tk::Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, tk::Color, double) override {}
    double runWidth(const tk::TextStyle&, std::string_view s) override { return 20.0 * static_cast<double>(s.size()); }
    double lineHeight(tk::FontRole) override { return 40; }
    void textRun(const tk::TextStyle&, std::string_view, double, double, tk::Color, double) override {}
    void circleOutline(double, double, double, double, tk::Color, double) override {}
    void rectOutline(const tk::Box&, double, tk::Color, double) override {}
    void thickPolyline(const tk::ThickPolyline&, tk::Color, double) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tk::fuzz::DataDir dir;
    dir.clear();
    tk::fuzz::QuietStderr quiet;
    tk::Game game(dir.services());
    game.world.start();
    game.frame({});

    std::string error;
    auto loaded = tk::readSnapshot(std::string(reinterpret_cast<const char*>(data), size), game.world, error);
    if (!loaded) {
        tk::fuzz::check(!error.empty(), "a refused snapshot says why");
        return 0;
    }
    tk::installGame(game.world, std::move(*loaded));
    NullCanvas canvas;
    for (int i = 0; i < 4; ++i) {
        game.frame({});
        game.draw(canvas);
    }
    if (game.world.screenName() == "bordspel") {
        const std::string again = tk::snapshotText(game.world);
        // One larger than the cap (a name of invalid bytes grows when it is written
        // whole) is not written, so it need not read back.
        if (again.size() > tk::kSnapshotMaxBytes) return 0;
        tk::fuzz::check(tk::readSnapshot(again, game.world, error).has_value(),
                        "the game's own snapshot does not read back: " + error);
    }
    return 0;
}
