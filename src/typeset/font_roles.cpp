#include "typeset/font_roles.h"

#include <array>

namespace tk {

namespace {

// A bold, friendly display face for titles, buttons, names and counts; a very readable
// one for card texts and messages. The texts of cards and panels, labels, buttons and
// notes are at least 48 layout pixels: 18 CSS pixels on a phone held sideways, readable
// at arm's length. The long information text keeps a smaller message face to fit.
constexpr const char* kDisplay = "LeagueSpartan-Bold.otf";
constexpr const char* kReading = "Lato-Bold.ttf";
constexpr const char* kDisplayFamily = "TapkeizerDisplay";
constexpr const char* kReadingFamily = "TapkeizerReading";

constexpr std::array<FontRoleEntry, kFontRoleCount> kRoles = {{
    {FontRole::screenTitle, kDisplay, kDisplayFamily, 84},
    {FontRole::label, kReading, kReadingFamily, 48},
    {FontRole::button, kDisplay, kDisplayFamily, 50},
    {FontRole::smallButton, kDisplay, kDisplayFamily, 48},
    {FontRole::message, kReading, kReadingFamily, 48},
    {FontRole::panelTitle, kDisplay, kDisplayFamily, 66},
    {FontRole::panelText, kReading, kReadingFamily, 48},
    {FontRole::playerName, kDisplay, kDisplayFamily, 52},
    {FontRole::coinCount, kDisplay, kDisplayFamily, 48},
    {FontRole::pawnNumber, kDisplay, kDisplayFamily, 30},
    {FontRole::note, kDisplay, kDisplayFamily, 48},
}};

}  // namespace

const FontRoleEntry& fontRoleEntry(FontRole role) {
    for (const auto& r : kRoles)
        if (r.role == role) return r;
    return kRoles[0];
}

}  // namespace tk
