#include "storage/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tk {

FolderLock::FolderLock(const std::string& folder) {
    // Opened for reading only: a lock needs no write access, so programs of users who
    // share the folder can all take it. A link planted there is not followed, and a FIFO
    // does not hold up the open.
    const std::string path = folder + "/" + kFolderLockName;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error_ = "cannot open the lock " + path + ": " + std::strerror(errno);
        return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace tk
