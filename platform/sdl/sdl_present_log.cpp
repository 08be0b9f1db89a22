// sdl_present_log.cpp -- the kit's own log of its presents, for the frame
// benchmarks: when VINDARO_PRESENT_LOG names a file, each present appends one
// line with the monotonic time, the CPU time of the whole process and of the
// game's thread (microseconds each), and whether the picture was rendered
// anew (1) or kept on the window (0).
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_kit.h"

namespace {

FILE* presentLog = nullptr;

long long Micros(clockid_t clock) {
    timespec now = {};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

void SdlPresentLogStart(const char* rendererName) {
    const char* path = getenv("VINDARO_PRESENT_LOG");
    if (path == nullptr || path[0] == '\0' || presentLog != nullptr) return;
    presentLog = fopen(path, "a");
    if (presentLog == nullptr) return;
    // Line by line, so that a benchmark reading the log sees every present.
    setvbuf(presentLog, nullptr, _IOLBF, 0);
    fprintf(presentLog, "# renderer %s\n", rendererName);
}

void SdlPresentLogStop() {
    if (presentLog != nullptr) fclose(presentLog);
    presentLog = nullptr;
}

void SdlPresentLogNote(bool rendered) {
    if (presentLog == nullptr) return;
    fprintf(presentLog, "%lld %lld %lld %d\n", Micros(CLOCK_MONOTONIC),
            Micros(CLOCK_PROCESS_CPUTIME_ID), Micros(CLOCK_THREAD_CPUTIME_ID), rendered ? 1 : 0);
}
