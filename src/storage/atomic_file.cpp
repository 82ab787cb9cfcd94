#include "storage/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

thread_local WriteFaultScope::Hook* activeHook = nullptr;

// True when a test asked for this step to fail; errno then reads as an I/O error.
bool faultAt(WriteStep step) {
    if (!activeHook || !(*activeHook)(step)) return false;
    errno = EIO;
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view data) {
    if (faultAt(WriteStep::write)) {
        const int saved = errno;
        (void)!::write(fd, data.data(), data.size() / 2);
        errno = saved;
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The process's umask, read without changing it where the system tells it (Linux 4.7 and
// later), else by setting it and putting it back. umask() is process-wide: a thread that
// set it for a moment would hand its mask to every file another thread creates then, so
// it is read once, at the first write (after the front end has set it up), and never
// set again.
mode_t readUmask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t processUmask() {
    static const mode_t mask = readUmask();  // one thread reads it, the others wait for it
    return mask;
}

// The mode a new file gets: the old file's, or what a plain create would give.
mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0666 & ~processUmask();
}

std::string reason(const char* what, const std::string& name, int err) {
    return std::string(what) + " " + name + ": " + std::strerror(err);
}

}  // namespace

// Scopes nest: each puts back the hook that was active before it, so none outlives its test.
WriteFaultScope::WriteFaultScope(Hook hook) : hook_(std::move(hook)), outer_(activeHook) { activeHook = &hook_; }

WriteFaultScope::~WriteFaultScope() { activeHook = outer_; }

std::string writeTargetOf(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        error = reason("cannot follow the link", path, errno);
        return {};
    }
    std::string target = resolved;
    std::free(resolved);
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + " is a link to something that is not a regular file, so it is not written over";
        return {};
    }
    return target;
}

bool writeFileAtomically(const std::string& linkOrFile, std::string_view data, std::string& error) {
    const std::string path = writeTargetOf(linkOrFile, error);
    if (path.empty()) return false;
    std::string temp = path + ".tmp-XXXXXX";
    // mkostemp creates the name with O_EXCL: an existing file or link there is never used.
    const int fd = faultAt(WriteStep::create) ? -1 : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reason("cannot create a temporary file for", path, errno);
        return false;
    }
    auto fail = [&](const char* what, const std::string& name, int err) {
        ::unlink(temp.c_str());
        error = reason(what, name, err);
        return false;
    };
    if (::fchmod(fd, modeFor(path)) != 0 || !writeAll(fd, data)) {
        const int err = errno;
        ::close(fd);
        return fail("cannot write", temp, err);
    }
    if (faultAt(WriteStep::sync) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot flush", temp, err);
    }
    if (::close(fd) != 0) return fail("cannot write", temp, errno);
    if (faultAt(WriteStep::rename) || ::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot replace", path, errno);
    // The rename is only durable once the folder is on disk. If flushing the folder fails
    // the new file is in place all the same, and there is nothing to undo.
    if (!faultAt(WriteStep::syncFolder)) {
        const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

FileRead readStoredFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        r.status = err == ENOENT ? FileRead::Status::missing : FileRead::Status::failed;
        r.error = reason("cannot open", path, err);
        // A link that leads nowhere is not a file that is missing: nothing may be written
        // in its place.
        struct stat st {};
        if (err == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            r.status = FileRead::Status::refused;
            r.error = path + " is a link that leads nowhere";
        }
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = reason("cannot look at", path, errno);
        ::close(fd);
        return r;
    }
    auto refuse = [&](const std::string& why) {
        r.status = FileRead::Status::refused;
        r.error = path + " " + why;
        ::close(fd);
        return r;
    };
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return refuse("is too large");
    // The size is checked again while reading, in case the file grows meanwhile.
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = reason("cannot read", path, errno);
            ::close(fd);
            r.data.clear();
            return r;
        }
        if (n == 0) break;
        if (r.data.size() + static_cast<std::size_t>(n) > maxBytes) {
            r.data.clear();
            return refuse("is too large");
        }
        r.data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.status = FileRead::Status::ok;
    return r;
}

bool setAsideDamagedFile(const std::string& path, const std::string& judged, std::string& asName, std::string& error) {
    const FileRead now = readStoredFile(path);
    if (now.status != FileRead::Status::ok || now.data != judged) {
        error = path + " changed while it was open, so it is not written over";
        return false;
    }
    struct stat st {};
    const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const std::string target = link ? writeTargetOf(path, error) : path;
    if (target.empty()) return false;
    std::string name = target + ".damaged-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // claims a name nothing else holds
    if (fd < 0) {
        error = "cannot set aside " + path + ": " + std::strerror(errno);
        return false;
    }
    // A link stays where it is, leading to its file: the damaged bytes are copied aside
    // beside the file, and the fresh file is then written through the link. A plain file
    // is moved aside whole.
    bool done = false;
    if (link) done = writeAll(fd, judged) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 && link) done = false;
    if (!link) done = ::rename(target.c_str(), name.c_str()) == 0;
    if (!done) {
        error = "cannot set aside " + path + ": " + std::strerror(link ? err : errno);
        ::unlink(name.c_str());
        return false;
    }
    asName = name;
    return true;
}

}  // namespace tk
