#pragma once
// Where the font roles' files are on this machine.
#include <string>

namespace tk {

// The full path of a font file among the fonts fontconfig knows, or "" when it is not
// installed.
std::string findFontFile(const std::string& fileName);

}  // namespace tk
