// Counts every malloc, calloc and realloc of a whole process, of every thread and
// library (SDL's, the window system's, the driver's), put in front of the C library
// with LD_PRELOAD. At the process's end it writes the three counts, "malloc N calloc N
// realloc N", to the file that TK_ALLOC_COUNT_FILE names (appended, one line a
// process). The allocations themselves are glibc's own (__libc_malloc and the others).
//   LD_PRELOAD=.../libtapkeizer_alloc_count.so TK_ALLOC_COUNT_FILE=counts.txt PROGRAM ...
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {

std::atomic<unsigned long long> mallocs{0}, callocs{0}, reallocs{0};

// Written without allocating: the counts would count themselves.
void report() {
    const char* path = std::getenv("TK_ALLOC_COUNT_FILE");
    if (!path || !*path) return;
    char line[128];
    const int n = std::snprintf(line, sizeof line, "malloc %llu calloc %llu realloc %llu\n", mallocs.load(),
                                callocs.load(), reallocs.load());
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    if (n > 0) (void)!::write(fd, line, static_cast<std::size_t>(n));
    ::close(fd);
}

// Reports as late as it can: a preloaded library starts before the program, so its
// static objects end after the program's own.
struct AtEnd {
    ~AtEnd() { report(); }
} atEnd;

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    callocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    reallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

}  // extern "C"
