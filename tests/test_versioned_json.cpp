// The game's three versioned JSON files ("pauze.dat", "stats.json", "kaarten.json") go
// through one reader of their header: each refuses the same faults, in the same order,
// each in its own words where it has them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver.h"
#include "state/house_pack.h"
#include "state/player_stats.h"
#include "state/snapshot.h"

namespace tk {
namespace {

// One row per file, so the same faults can be put to three readers that differ in signature and
// wording.
struct VersionedFile {
    const char* name;
    std::string format;
    int newest;
    // The largest text still accepted: for 4u << 20 that is 4194304 bytes, so the size case sends
    // 4194305.
    std::size_t maxBytes;
    std::string notThisFormat, tooOld, tooNew;
    // Hides each reader's own result type: true means it returned a value, and the second argument
    // receives the error text.
    std::function<bool(const std::string&, std::string&)> read;
};

TEST(VersionedJson, EachFileRefusesABadHeaderWithItsOwnWords) {
    // Must outlive the table below, because the snapshot reader's lambda holds it by reference.
    test::Driver d(1);
    const VersionedFile files[] = {
        {"pauze.dat", "tapkeizer-snapshot", kSnapshotVersion, kSnapshotMaxBytes, "not a snapshot",
         "snapshot version 0 is not one this program reads",
         "snapshot version " + std::to_string(kSnapshotVersion + 1) + " is not one this program reads",
         [&](const std::string& t, std::string& e) { return readSnapshot(t, d.world(), e).has_value(); }},
        {"stats.json", "tapkeizer-stats", kStatsVersion, kStatsMaxBytes, "not a stats file",
         "stats version 0 is not one this program reads",
         "stats version " + std::to_string(kStatsVersion + 1) + " is not one this program reads",
         [](const std::string& t, std::string& e) { return readStats(t, e).has_value(); }},
        {"kaarten.json", "tapkeizer-cards", kHouseCardsVersion, 4u << 20, "not a file of house cards",
         "version 0 is not one this program reads",
         "made by a newer program (version " + std::to_string(kHouseCardsVersion + 1) + ")",
         [](const std::string& t, std::string& e) { return parseHouseCards(t, e).has_value(); }},
    };
    for (const auto& f : files) {
        // Left open after the version key, so a case adds the value and the closing brace: head +
        // "0}" is a whole object with version 0.
        const std::string head = "{\"format\": \"" + f.format + "\", \"version\": ";
        // Some texts have two faults, which pins the order of the checks: the oversized one is
        // only spaces, and the deep one is an array, yet size and depth must be reported. A
        // version in quotes counts as missing.
        const struct {
            std::string text, error;
        } cases[] = {
            {std::string(f.maxBytes + 1, ' '), "the file is too large"},
            {std::string(100, '[') + std::string(100, ']'), "nested too deeply"},
            {"[1, 2]", "not a JSON object"},
            {"{\"format\": \"tapkeizer-other\", \"version\": 1}", f.notThisFormat},
            {"{\"format\": \"" + f.format + "\"}", "no version"},
            {head + "\"1\"}", "no version"},
            {head + "0}", f.tooOld},
            {head + std::to_string(f.newest + 1) + "}", f.tooNew},
        };
        for (const auto& c : cases) {
            // Fresh for each case, so a message left by the previous one cannot satisfy the
            // comparison.
            std::string error;
            EXPECT_FALSE(f.read(c.text, error)) << f.name << ": " << c.error;
            EXPECT_EQ(error, c.error) << f.name;
        }
    }
}

}  // namespace
}  // namespace tk
