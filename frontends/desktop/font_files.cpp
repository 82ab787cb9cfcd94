#include "font_files.h"

#include <filesystem>
#include <map>

namespace tk {

std::string findFontFile(const std::string& fileName) {
    // Several roles share a file, so each file is looked for once.
    static std::map<std::string, std::string> found;
    if (auto it = found.find(fileName); it != found.end()) return it->second;
    std::string& path = found[fileName];
    namespace fs = std::filesystem;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->path().filename() == fileName) return path = it->path().string();
        }
    }
    return {};
}

}  // namespace tk
