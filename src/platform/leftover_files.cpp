/*
 * Sweeps one folder for leftovers: the name is taken apart from its end, ownFile judges the base,
 * and only then are file type and age looked up. An entry that fails a step is passed over without
 * an error.
 */
#include "platform/leftover_files.h"

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kUniqueChars = 6;  // what mkstemp puts in place of XXXXXX

bool isUniqueChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool isTemporaryOf(std::string_view name, std::string_view& base) {
    const std::size_t tail = kTemporaryMark.size() + kUniqueChars;
    // The tail is 11 characters, so a shorter or equal name has no base left; notes.tmp-a1B2c3
    // gives notes.
    if (name.size() <= tail) return false;
    const std::string_view mark = name.substr(name.size() - tail, kTemporaryMark.size());
    if (mark != kTemporaryMark) return false;
    for (char c : name.substr(name.size() - kUniqueChars))
        if (!isUniqueChar(c)) return false;
    base = name.substr(0, name.size() - tail);
    return true;
}

int removeLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ownFile,
                              double minAgeSeconds) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view base;
        // base points into the entry's name and holds only until the next readdir, so ownFile must
        // not keep the view.
        if (!isTemporaryOf(entry->d_name, base) || !ownFile(base)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (std::difftime(now, st.st_mtime) < minAgeSeconds) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace tk
