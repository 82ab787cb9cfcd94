/*
 * Picks out file names that end in a mark and six letters or digits, and deletes such files from
 * one folder. Both name tests share one matcher, which hands back the part before the mark as the
 * base. The sweep offers that base to the caller's filter, then checks type, size and age before
 * it unlinks.
 */
#include "storage/leftover_files.h"

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::string_view kSetAsideMark = ".damaged-";
constexpr std::size_t kUniqueChars = 6;  // what mkstemp puts in place of XXXXXX

bool isUniqueChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// name is base, the mark and a unique tail of mkstemp's.
bool isMarkedOf(std::string_view name, std::string_view markText, std::string_view& base) {
    const std::size_t tail = markText.size() + kUniqueChars;
    // A name no longer than the tail would have an empty base and is refused. For
    // "data.ini.tmp-a1B2c3" the tail is 5 + 6 = 11 characters, which leaves "data.ini".
    if (name.size() <= tail) return false;
    const std::string_view mark = name.substr(name.size() - tail, markText.size());
    if (mark != markText) return false;
    for (char c : name.substr(name.size() - kUniqueChars))
        if (!isUniqueChar(c)) return false;
    base = name.substr(0, name.size() - tail);
    return true;
}

}  // namespace

bool isTemporaryOf(std::string_view name, std::string_view& base) { return isMarkedOf(name, kTemporaryMark, base); }

bool isSetAsideOf(std::string_view name, std::string_view& base) { return isMarkedOf(name, kSetAsideMark, base); }

int removeLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ownFile,
                              double minAgeSeconds) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view base;
        const bool temporary = isTemporaryOf(entry->d_name, base);
        if (!temporary && !isSetAsideOf(entry->d_name, base)) continue;
        if (!ownFile(base)) continue;
        struct stat st {};
        // The look here and the unlink below both go through the open folder's descriptor, so they
        // act on the folder being listed even if its path changes meanwhile. A link is looked at
        // itself and fails the regular-file test.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!temporary && st.st_size != 0) continue;
        if (std::difftime(now, st.st_mtime) < minAgeSeconds) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace tk
