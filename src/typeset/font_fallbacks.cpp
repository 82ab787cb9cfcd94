#include <array>

#include "typeset/font_roles.h"

// The fonts of the other scripts, beside the roles' own faces (font_roles.cpp). The
// desktop draws them from these files; a browser has fonts of its own for every script
// and falls back to them, so the web build ships only the roles' own faces.
namespace tk {

namespace {

// Bold faces beside the bold roles; the emoji come in colour.
constexpr std::array<FallbackFace, kFaceCount - 1> kFallbacks = {{
    {Face::wide, "DejaVuSans-Bold.ttf", "TapkeizerWide", 0, false},
    {Face::arabic, "NotoSansArabic-Bold.ttf", "TapkeizerArabic", 0, false},
    {Face::cjk, "NotoSansCJK-Bold.ttc", "TapkeizerCJK", 0, false},
    {Face::emoji, "NotoColorEmoji.ttf", "TapkeizerEmoji", 0, true},
}};

}  // namespace

const FallbackFace& fallbackFace(Face face) {
    for (const auto& f : kFallbacks)
        if (f.face == face) return f;
    return kFallbacks[0];
}

const char* fontFile(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).file : fallbackFace(face).file;
}

const char* fontFamily(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).family : fallbackFace(face).family;
}

}  // namespace tk
