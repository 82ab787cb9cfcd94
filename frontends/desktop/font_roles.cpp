#include "font_roles.h"

#include <array>
#include <filesystem>
#include <map>

namespace tk {

namespace {

// A bold, friendly display face for titles, buttons, names and counts; a very readable
// one for card texts and messages.
constexpr const char* kDisplay = "LeagueSpartan-Bold.otf";
constexpr const char* kReading = "Lato-Bold.ttf";

constexpr std::array<FontRoleEntry, kFontRoleCount> kRoles = {{
    {FontRole::screenTitle, kDisplay, 84},
    {FontRole::label, kReading, 44},
    {FontRole::button, kDisplay, 50},
    {FontRole::smallButton, kDisplay, 42},
    {FontRole::message, kReading, 40},
    {FontRole::panelTitle, kDisplay, 66},
    {FontRole::panelText, kReading, 44},
    {FontRole::playerName, kDisplay, 52},
    {FontRole::coinCount, kDisplay, 44},
    {FontRole::pawnNumber, kDisplay, 30},
}};

}  // namespace

const FontRoleEntry& fontRoleEntry(FontRole role) {
    for (const auto& r : kRoles)
        if (r.role == role) return r;
    return kRoles[0];
}

std::string findFontFile(const std::string& fileName) {
    // Several roles share a file, so each file is looked for once.
    static std::map<std::string, std::string> found;
    if (auto it = found.find(fileName); it != found.end()) return it->second;
    std::string& path = found[fileName];
    namespace fs = std::filesystem;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == fileName) return path = it->path().string();
        }
    }
    return {};
}

}  // namespace tk
