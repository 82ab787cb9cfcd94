/*
 * Tells which font file and family serve a role and a face, from two fixed tables. The main face
 * depends on the role, while a fallback face is the same for every role, so fontFile and
 * fontFamily look at the face first and then go to one table or the other.
 */
#include "platform/font_roles.h"

#include <array>

namespace tk {

namespace {

// A bold, friendly display face for titles, buttons, names and counts; a very readable
// one for card texts and messages.
constexpr const char* kDisplay = "LeagueSpartan-Bold.otf";
constexpr const char* kReading = "Lato-Bold.ttf";
constexpr const char* kDisplayFamily = "TapkeizerDisplay";
constexpr const char* kReadingFamily = "TapkeizerReading";

constexpr std::array<FontRoleEntry, kFontRoleCount> kRoles = {{
    {FontRole::screenTitle, kDisplay, kDisplayFamily, 84},
    {FontRole::label, kReading, kReadingFamily, 44},
    {FontRole::button, kDisplay, kDisplayFamily, 50},
    {FontRole::smallButton, kDisplay, kDisplayFamily, 42},
    {FontRole::message, kReading, kReadingFamily, 40},
    {FontRole::panelTitle, kDisplay, kDisplayFamily, 66},
    {FontRole::panelText, kReading, kReadingFamily, 44},
    {FontRole::playerName, kDisplay, kDisplayFamily, 52},
    {FontRole::coinCount, kDisplay, kDisplayFamily, 44},
    {FontRole::pawnNumber, kDisplay, kDisplayFamily, 30},
    {FontRole::note, kDisplay, kDisplayFamily, 40},
}};

// Bold faces beside the bold roles; the emoji come in colour.
constexpr std::array<FallbackFace, kFaceCount - 1> kFallbacks = {{
    {Face::wide, "DejaVuSans-Bold.ttf", "TapkeizerWide", 0, false},
    {Face::arabic, "NotoSansArabic-Bold.ttf", "TapkeizerArabic", 0, false},
    {Face::cjk, "NotoSansCJK-Bold.ttc", "TapkeizerCJK", 0, false},
    {Face::emoji, "NotoColorEmoji.ttf", "TapkeizerEmoji", 0, true},
}};

}  // namespace

// Entries are found by their role, so their order is free except for the first, which also answers
// for a role not listed.
const FontRoleEntry& fontRoleEntry(FontRole role) {
    for (const auto& r : kRoles)
        if (r.role == role) return r;
    return kRoles[0];
}

// Face::main has no entry here and would get the first one, the wide face, so fontFile and
// fontFamily deal with it beforehand.
const FallbackFace& fallbackFace(Face face) {
    for (const auto& f : kFallbacks)
        if (f.face == face) return f;
    return kFallbacks[0];
}

// For the button role, Face::main gives LeagueSpartan-Bold.otf and Face::cjk gives
// NotoSansCJK-Bold.ttc.
const char* fontFile(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).file : fallbackFace(face).file;
}

const char* fontFamily(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).family : fallbackFace(face).family;
}

}  // namespace tk
