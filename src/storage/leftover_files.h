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
// Whether name is a damaged file's set-aside name (NAME.damaged-XXXXXX), and of which file.
bool isSetAsideOf(std::string_view name, std::string_view& base);

// Removes from folder the temporary files whose base ownFile accepts and that were last
// changed longer than minAgeSeconds ago: a younger one may be a write still going on in
// another program. The same for an empty set-aside name: a kill between claiming the name
// and moving the damaged file there leaves it so, and a set-aside that holds anything is
// always kept. Only regular files are removed, never a link, and never anything of
// another name. Gives how many.
int removeLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ownFile,
                              double minAgeSeconds);

}  // namespace tk
