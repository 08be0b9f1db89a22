// child_process.h -- runs part of a test in a child process under a time
// limit, so that a call that blocks for good fails its test instead of
// stalling the whole run.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>

struct ChildRun {
    bool ended = false;  // false: still running at its limit, and killed
    int exitCode = -1;   // the body's result, when it ended by itself
    std::string errors;  // what it wrote to standard error
};

namespace child_process_detail {
inline int markPipe = -1;  // the child's end of the pipe its marks go to

inline void Mark(char mark) {
    if (markPipe >= 0) (void)!write(markPipe, &mark, 1);
}

inline long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}
}  // namespace child_process_detail

// Called in the child: its setting up is done, and the limit for what it
// does next starts now.
inline void ChildReady() { child_process_detail::Mark('R'); }

// Called in the child: what the limit was for is done; winding down gets
// the set-up time again.
inline void ChildDone() { child_process_detail::Mark('D'); }

// Runs body in a forked child and waits for it at most limitMs, plus setUpMs
// until the child calls ChildReady (the limit then starts anew) and after it
// calls ChildDone. The child ends with body's result, skipping the test
// program's exit handlers.
inline ChildRun RunInChild(const std::function<int()>& body, int limitMs, int setUpMs = 0) {
    ChildRun run;
    int errors[2], marks[2];
    if (pipe(errors) != 0) return run;
    if (pipe(marks) != 0) {
        close(errors[0]);
        close(errors[1]);
        return run;
    }
    pid_t child = fork();
    if (child == 0) {
        close(errors[0]);
        close(marks[0]);
        dup2(errors[1], 2);
        close(errors[1]);
        child_process_detail::markPipe = marks[1];
        _exit(body());
    }
    close(errors[1]);
    close(marks[1]);
    if (child < 0) {
        close(errors[0]);
        close(marks[0]);
        return run;
    }
    using child_process_detail::NowMs;
    long long deadline = NowMs() + setUpMs + limitMs;
    bool marksOpen = true, errorsOpen = true;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            run.ended = true;
            break;
        }
        long long left = deadline - NowMs();
        if (left <= 0) break;
        // A pipe that is done with is left out (poll skips negative ones).
        pollfd watch[2] = {{errorsOpen ? errors[0] : -1, POLLIN, 0},
                           {marksOpen ? marks[0] : -1, POLLIN, 0}};
        // Short polls: the child's end is seen by waitpid, not by a pipe.
        int wait = left < 10 ? static_cast<int>(left) : 10;
        if (poll(watch, 2, wait) < 0) continue;
        char buffer[512];
        if ((watch[0].revents & (POLLIN | POLLHUP)) != 0) {
            ssize_t got = read(errors[0], buffer, sizeof buffer);
            if (got > 0) run.errors.append(buffer, static_cast<size_t>(got));
            if (got <= 0) errorsOpen = false;
        }
        if ((watch[1].revents & (POLLIN | POLLHUP)) != 0) {
            if (read(marks[0], buffer, 1) != 1) {
                marksOpen = false;
            } else if (buffer[0] == 'R') {
                deadline = NowMs() + limitMs;
            } else {
                deadline = NowMs() + setUpMs + limitMs;
            }
        }
    }
    if (!run.ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    // What the child wrote last is still in the pipe.
    char buffer[512];
    ssize_t got;
    while (errorsOpen && (got = read(errors[0], buffer, sizeof buffer)) > 0) {
        run.errors.append(buffer, static_cast<size_t>(got));
    }
    close(errors[0]);
    close(marks[0]);
    if (run.ended) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
