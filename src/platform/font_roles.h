#pragma once
// The one table of font roles: which font file and size (in layout pixels) each role
// uses. The sizes decide where text wraps, so every front end takes them from here; the
// files come from Debian's font packages, and each front end finds or serves them its
// own way.
#include "platform/canvas.h"

namespace tk {

struct FontRoleEntry {
    FontRole role;
    const char* file;    // a font file's name, without a folder
    const char* family;  // a name for the face, where a front end needs one (CSS)
    double size;         // layout pixels
};

inline constexpr int kFontRoleCount = 10;

const FontRoleEntry& fontRoleEntry(FontRole role);

}  // namespace tk
