#pragma once
// The two ends of every stored file ("data.ini", "pauze.dat", "kaarten.json"): a writer that replaces a
// file whole or not at all, and a reader that only ever reads a regular file of a sane
// size, so a FIFO, a device or a huge file cannot hang or exhaust the program.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tk {

// Replaces the file at path with data, or leaves the old file byte for byte. The data go
// to a temporary file of its own in the same folder (a fresh name per write, created
// exclusively, so two programs writing at once never share one and no planted link is
// followed), which takes the old file's mode (a new file gets 0666 less the umask in
// force at the program's first write, which no write ever changes), is flushed to disk
// and renamed over the old one; then the folder is flushed. Gives false and a reason on failure, and then no
// temporary file is left behind.
// A symbolic link at path is kept: the regular file it points to is replaced, in its own
// folder (see writeTargetOf).
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error);

// The file a write of path replaces: path itself, or when path is a symbolic link the
// regular file it leads to, so the link stays as it is. Empty (with the reason) for a
// link that leads nowhere or to anything but a regular file: that is never written over.
std::string writeTargetOf(const std::string& path, std::string& error);

// The steps of a write, in order, for the fault hook below.
enum class WriteStep { create, write, sync, rename, syncFolder };

// Lets a test break a write at one of its steps. While a scope is alive, writes on this
// thread call the hook before each step; when it returns true the step fails as if the
// system had refused it. The hook may also end the process there, to stand for a crash.
// A write step that fails writes half of its data first, like a full disk would.
class WriteFaultScope {
public:
    using Hook = std::function<bool(WriteStep)>;
    explicit WriteFaultScope(Hook hook);
    ~WriteFaultScope();
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;

private:
    Hook hook_;
    Hook* outer_;
};

// What reading a stored file found.
struct FileRead {
    enum class Status {
        ok,       // data holds the whole file
        missing,  // there is no such file: a fresh one may be written
        refused,  // not a regular file, or larger than the cap: leave it alone
        failed,   // it could not be opened or read: leave it alone
    };
    Status status = Status::failed;
    std::string data;
    std::string error;  // why, for every status but ok
};

// Far above anything the game writes, far below what would hurt.
inline constexpr std::size_t kMaxStoredFileBytes = 64u << 20;

// Opens without blocking (a FIFO would block inside a plain open), refuses whatever is not
// a regular file (a link that leads nowhere among them) and whatever is larger than
// maxBytes, and reads the rest whole.
FileRead readStoredFile(const std::string& path, std::size_t maxBytes = kMaxStoredFileBytes);

// Moves a damaged file at path to a fresh name beside it (path + ".damaged-XXXXXX"), but
// only while it still holds the bytes that were judged: another program may have
// replaced it meanwhile. The file is kept whole; asName tells where it went. Where path
// is a symbolic link the link is kept: the bytes of the file it leads to are copied to
// a fresh name beside that file, which stays for the fresh write to replace.
bool setAsideDamagedFile(const std::string& path, const std::string& judged, std::string& asName, std::string& error);

}  // namespace tk
