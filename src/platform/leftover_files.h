#pragma once
// What a write cut short (a crash, a kill, a power cut) leaves behind: its temporary
// file, NAME.tmp-XXXXXX beside the file it was to replace (atomic_file.h). Nothing else
// ever removes one, so a program removes its own at start.
#include <functional>
#include <string>
#include <string_view>

namespace tk {

// Whether name is a temporary file of the atomic writer, and of which file (base).
bool isTemporaryOf(std::string_view name, std::string_view& base);

// Removes from folder the temporary files whose base ownFile accepts and that were last
// changed longer than minAgeSeconds ago: a younger one may be a write still going on in
// another program. Only regular files are removed, never a link, and never anything
// of another name (a damaged file kept aside is NAME.damaged-XXXXXX). Gives how many.
int removeLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ownFile,
                              double minAgeSeconds);

}  // namespace tk
