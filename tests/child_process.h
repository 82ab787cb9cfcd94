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
