#pragma once
// The one way into the game's versioned JSON files ("pauze.dat", "stats.json",
// "kaarten.json"). Each is one object that opens with {"format": NAME, "version": N}.
// The reader refuses a text before parsing it when it is larger, nested deeper or made of
// more parts than its format allows (nlohmann's own limits cost far more), and after
// parsing when it is no object, another format, or a version this program cannot read.
// What follows the header is each format's own to check.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tk {

struct VersionedFormat {
    const char* format;         // the "format" field's value: "tapkeizer-snapshot"
    int newest;                 // the newest version, the one this program writes
    std::size_t maxBytes;
    int maxDepth;               // arrays and objects open at once
    std::size_t maxItems = 0;   // arrays, objects and their entries in all; 0 for no limit
    bool refuseNul = false;     // a NUL byte anywhere refuses the text
    const char* notThisFormat = "";  // the error for another format: "not a snapshot"
    // The error for a version outside 1 .. newest is "<versionName>version N is not one
    // this program reads"; with newerNamed, one above newest is "made by a newer program
    // (version N)" instead.
    const char* versionName = "";
    bool newerNamed = false;
};

struct VersionedJson {
    nlohmann::json doc;
    int version = 0;  // 1 .. the format's newest
};

// The document in text with its header checked, or nullopt and error says why.
std::optional<VersionedJson> readVersionedJson(std::string_view text, const VersionedFormat& format,
                                               std::string& error);

}  // namespace tk
