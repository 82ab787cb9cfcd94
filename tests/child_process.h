#pragma once
// Runs a piece of a test in a child process: to stand for a program that crashes, for
// several programs at once, or for something that might hang, under a time limit.
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tk::test {

struct ChildEnd {
    bool exited = false;  // false: killed, by the time limit or by a crash
    int code = -1;
};

inline ChildEnd waitForChild(pid_t pid) {
    int status = 0;
    ChildEnd end;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        end.exited = true;
        end.code = WEXITSTATUS(status);
    }
    return end;
}

// Starts body in a child that is killed after seconds; the child's exit code is 0 when
// body returns true. waitForChild collects it.
inline pid_t startChild(const std::function<bool()>& body, unsigned seconds = 20) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(body() ? 0 : 1);
    }
    return pid;
}

inline ChildEnd runInChild(const std::function<bool()>& body, unsigned seconds = 20) {
    return waitForChild(startChild(body, seconds));
}

}  // namespace tk::test

#include <array>
#include <cstdio>
#include <string>

namespace tk::test {

// A command run through the shell: its exit status (-1 when it did not exit) and all it
// wrote on standard output.
struct CommandRun {
    int status = -1;
    std::string out;
};

inline CommandRun runCommand(const std::string& cmd) {
    CommandRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace tk::test
