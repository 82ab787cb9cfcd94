/*
 * Folds the game's state, live elements and open prompts into one 64-bit hash, so that two calls
 * show whether anything changed between them. Fingerprint stands in as an archive: each object's
 * fields method hands it names and values, which it reads without altering. Order counts in the
 * hash, so the same things must be fed in the same sequence.
 */
#include "game/idle_check.h"

#include <string_view>

#include "game/game.h"
#include "engine/archive.h"
#include "engine/idle_layers.h"

namespace tk {

namespace {

// FNV-1a over the names and values an archive is given.
class Fingerprint final : public Archive {
public:
    // Names skipped, for the element being listed.
    bool skipTimers = false, skipFrame = false;
    std::uint64_t h = 1469598103934665603ULL;

    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    }
    bool skipped(std::string_view name) const {
        // Matches "timer" plus exactly one character: "timer3" is skipped, "timer12" is hashed.
        return (skipTimers && name.size() == 6 && name.substr(0, 5) == "timer") || (skipFrame && name == "frame");
    }
    void name(std::string_view n) { bytes(n.data(), n.size()); }
    void operator()(std::string_view n, int& v) override {
        if (skipped(n)) return;
        name(n);
        bytes(&v, sizeof v);
    }
    void operator()(std::string_view n, double& v) override {
        if (skipped(n)) return;
        name(n);
        // Raw bytes are hashed, so 0.0 and -0.0 count as different.
        bytes(&v, sizeof v);
    }
    void operator()(std::string_view n, std::string& v) override {
        name(n);
        bytes(v.data(), v.size());
        // Closes the text, so its end stays apart from the name that follows.
        bytes("|", 1);
    }
    void operator()(std::string_view n, Color& v) override {
        name(n);
        bytes(&v, sizeof v);
    }
};

}  // namespace

std::uint64_t idleFingerprint(Game& game) {
    World& world = game.world;
    Fingerprint f;
    f.name(world.screenName());
    const int next = world.nextId();
    f.bytes(&next, sizeof next);
    game.state.fields(f);
    game.state.tally.fields(f);
    game.state.draws.fields(f);
    const IdleLayers* idle = world.idleLayers();
    f.skipTimers = true;
    for (Element* e : world.live()) {
        // Set anew for each element, since only those found among the layers may change frame
        // unnoticed.
        f.skipFrame = idle && idle->on() && idle->find(e->id);
        e->commonFields(f);
        e->fields(f);
    }
    f.skipTimers = f.skipFrame = false;
    for (const auto& p : world.prompts().openPrompts()) {
        f.bytes(&p.id, sizeof p.id);
        f.name(p.caption);
    }
    return f.h;
}

}  // namespace tk
