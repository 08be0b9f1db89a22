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

struct PresentLogKit {
    FILE* file = nullptr;  // open while the log is kept
};

// Made on first use and never destroyed, like every module's state.
PresentLogKit& Kit() {
    static PresentLogKit* kit = new PresentLogKit();
    return *kit;
}

long long Micros(clockid_t clock) {
    timespec now = {};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

void SdlPresentLogStart(const char* rendererName) {
    const char* path = getenv("VINDARO_PRESENT_LOG");
    if (path == nullptr || path[0] == '\0' || Kit().file != nullptr) return;
    Kit().file = fopen(path, "a");
    if (Kit().file == nullptr) return;
    // Line by line, so that a benchmark reading the log sees every present.
    setvbuf(Kit().file, nullptr, _IOLBF, 0);
    fprintf(Kit().file, "# renderer %s\n", rendererName);
}

void SdlPresentLogStop() {
    if (Kit().file != nullptr) fclose(Kit().file);
    Kit().file = nullptr;
}

void SdlPresentLogNote(bool rendered) {
    if (Kit().file == nullptr) return;
    fprintf(Kit().file, "%lld %lld %lld %d\n", Micros(CLOCK_MONOTONIC),
            Micros(CLOCK_PROCESS_CPUTIME_ID), Micros(CLOCK_THREAD_CPUTIME_ID), rendered ? 1 : 0);
}
