// Counts every malloc, calloc and realloc of a whole process, of every thread and
// library (SDL's, the window system's, the driver's), put in front of the C library
// with LD_PRELOAD. At each SIGUSR1 and at the process's end it writes the three counts
// so far, "at NS malloc N calloc N realloc N" (NS: nanoseconds of the system clock), to
// the file that TK_ALLOC_COUNT_FILE names, appended. The allocations themselves are
// glibc's own (__libc_malloc and the others).
//   LD_PRELOAD=.../libtapkeizer_alloc_count.so TK_ALLOC_COUNT_FILE=counts.txt PROGRAM ...
#include <atomic>
#include <cstddef>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {

std::atomic<unsigned long long> mallocs{0}, callocs{0}, reallocs{0};

const char* countFile = nullptr;

// Written without allocating (the counts would count themselves) and from a signal
// handler: a number written by hand.
char* putNumber(char* at, unsigned long long v) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) *at++ = digits[--n];
    return at;
}

char* putText(char* at, const char* text) {
    while (*text) *at++ = *text++;
    return at;
}

void report() {
    const char* path = countFile;
    if (!path || !*path) return;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char line[160];
    char* at = putText(line, "at ");
    at = putNumber(at, static_cast<unsigned long long>(now.tv_sec) * 1000000000ull + static_cast<unsigned long long>(now.tv_nsec));
    at = putNumber(putText(at, " malloc "), mallocs.load());
    at = putNumber(putText(at, " calloc "), callocs.load());
    at = putNumber(putText(at, " realloc "), reallocs.load());
    *at++ = '\n';
    const auto n = at - line;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    (void)!::write(fd, line, static_cast<std::size_t>(n));
    ::close(fd);
}

// Reports as late as it can: a preloaded library starts before the program, so its
// static objects end after the program's own.
struct AtEnd {
    AtEnd() {
        countFile = std::getenv("TK_ALLOC_COUNT_FILE");
        struct sigaction on {};
        on.sa_handler = [](int) { report(); };
        on.sa_flags = SA_RESTART;
        sigemptyset(&on.sa_mask);
        sigaction(SIGUSR1, &on, nullptr);
    }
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
