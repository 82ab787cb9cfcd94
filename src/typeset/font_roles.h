#pragma once
// The one table of font roles: which font file and size (in layout pixels) each role
// uses, as assets/fonts.json gives it (built in at configure time; the browser build
// ships the files that file names). The sizes decide where text wraps, so every front
// end takes them from here; the files come from Debian's font packages, and each front
// end finds or serves them its own way.
#include <cstddef>

#include "draw/canvas.h"

namespace tk {

struct FontRoleEntry {
    FontRole role;
    const char* file;    // a font file's name, without a folder
    const char* family;  // a name for the face, where a front end needs one (CSS)
    double size;         // layout pixels
};

inline constexpr int kFontRoleCount = 11;

const FontRoleEntry& fontRoleEntry(FontRole role);

// The font of a face other than the role's own: one file for every role, drawn at the
// role's size (from Debian's fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk and
// fonts-noto-color-emoji; the table is assets/fonts.json's too). A browser may use its own
// fonts for these scripts instead.
struct FallbackFace {
    Face face;
    const char* file;
    const char* family;
    int collectionIndex;  // the face's number inside a font collection (.ttc)
    bool colour;          // drawn in its own colours, not tinted (emoji)
};
const FallbackFace& fallbackFace(Face face);

// Whether each number from first to below end is the key of exactly one row: the checks
// that the font table names every role, and every fallback face, once.
template <typename Row, std::size_t N, typename Key>
constexpr bool eachKeyOnce(const Row (&rows)[N], Key Row::*key, int first, int end) {
    for (int k = first; k < end; ++k) {
        int found = 0;
        for (const Row& row : rows) found += static_cast<int>(row.*key) == k ? 1 : 0;
        if (found != 1) return false;
    }
    return true;
}
// The file and family that draw a run of face in role.
const char* fontFile(FontRole role, Face face);
const char* fontFamily(FontRole role, Face face);

}  // namespace tk
