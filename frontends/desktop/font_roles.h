#pragma once
// The one table of font roles: which font file and size (in layout pixels) each role
// uses. The files come from Debian's font packages.
#include <string>

#include "platform/canvas.h"

namespace tk {

struct FontRoleEntry {
    FontRole role;
    const char* file;  // a file name, found under the system's font folders
    double size;       // layout pixels
};

const FontRoleEntry& fontRoleEntry(FontRole role);
inline constexpr int kFontRoleCount = 10;

// The full path of a font file under the system's font folders, or "" when it is not
// installed.
std::string findFontFile(const std::string& fileName);

}  // namespace tk
