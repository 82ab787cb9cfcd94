/*
 * Forwards to installedFontFile, whose cache and lock therefore apply here too.
 */
#include "font_files.h"

#include "run_shaper.h"

namespace tk {

std::string findFontFile(const std::string& fileName) { return installedFontFile(fileName); }

}  // namespace tk
