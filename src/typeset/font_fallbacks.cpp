#include <iterator>

#include "typeset/font_roles.h"

// The fonts of the other scripts, beside the roles' own faces (font_roles.cpp; both
// tables are assets/fonts.json's). The desktop draws them from these files; a browser
// has fonts of its own for every script and falls back to them, so the web build ships
// only the roles' own faces.
namespace tk {

namespace {

// Bold faces beside the bold roles; the emoji come in colour. The rows are those of
// assets/fonts.json.
constexpr FallbackFace kFallbacks[] = {
#include "font_fallbacks.inc"
};

static_assert(std::size(kFallbacks) == kFaceCount - 1 && eachKeyOnce(kFallbacks, &FallbackFace::face, 1, kFaceCount),
              "assets/fonts.json names a fallback for every face but the role's own, once");

}  // namespace

const FallbackFace& fallbackFace(Face face) {
    for (const auto& f : kFallbacks)
        if (f.face == face) return f;
    return fallbackFace(Face::wide);  // the role's own face, or no such face: the alphabets' one
}

const char* fontFile(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).file : fallbackFace(face).file;
}

const char* fontFamily(FontRole role, Face face) {
    return face == Face::main ? fontRoleEntry(role).family : fallbackFace(face).family;
}

}  // namespace tk
