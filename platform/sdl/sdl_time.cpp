// sdl_time.cpp -- the millisecond clock, waits that keep the window alive,
// and the plain sleep of the play's frame pacing.
#include "platform/kit.h"
#include "platform/sdl/sdl_kit.h"

int KitMillis(void) { return static_cast<int>(SDL_GetTicks64()); }

int KitWait(int ms) {
    // The whole time passes, closed window or not; events are handled
    // meanwhile so the window stays responsive.
    Uint64 end = SDL_GetTicks64() + (ms > 0 ? ms : 0);
    for (;;) {
        SdlPumpEvents();
        Uint64 now = SDL_GetTicks64();
        if (now >= end) break;
        SdlWaitEvents(static_cast<int>(end - now));
    }
    return 0;
}

void Sleep(unsigned int ms) { SDL_Delay(ms); }
