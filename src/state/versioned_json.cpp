#include "state/versioned_json.h"

#include "engine/json_archive.h"

namespace tk {

namespace {

// Whether the text is small and shallow enough to parse, before the parser sees it.
bool shapeAllowed(std::string_view text, const VersionedFormat& f, std::string& error) {
    if (text.size() > f.maxBytes) {
        error = "the file is too large";
        return false;
    }
    if (f.refuseNul && text.find('\0') != std::string_view::npos) {
        error = "a NUL byte";
        return false;
    }
    // Deeper nesting than any file of the format has cannot exhaust the stack.
    if (!nestingWithin(text, f.maxDepth)) {
        error = "nested too deeply";
        return false;
    }
    // Nor can more parts than any such file has, whatever their size: the parsed form
    // would take many times the text's bytes.
    if (f.maxItems != 0 && !shapeWithin(text, f.maxDepth, f.maxItems)) {
        error = "more parts than any game has";
        return false;
    }
    return true;
}

}  // namespace

std::optional<VersionedJson> readVersionedJson(std::string_view text, const VersionedFormat& f, std::string& error) {
    if (!shapeAllowed(text, f, error)) return std::nullopt;
    VersionedJson out;
    out.doc = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json& doc = out.doc;
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (!doc.contains("format") || doc["format"] != f.format) {
        error = f.notThisFormat;
        return std::nullopt;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer()) {
        error = "no version";
        return std::nullopt;
    }
    const auto version = doc["version"].get<long long>();
    if (version > f.newest && f.newerNamed) {
        error = "made by a newer program (version " + std::to_string(version) + ")";
        return std::nullopt;
    }
    if (version < 1 || version > f.newest) {
        error = std::string(f.versionName) + "version " + std::to_string(version) + " is not one this program reads";
        return std::nullopt;
    }
    out.version = static_cast<int>(version);
    return out;
}

}  // namespace tk
