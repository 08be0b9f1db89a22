// program_entry.cpp -- the game's entry: starts the kit windowed, runs the
// main loop, shuts the kit down.
#include "front/program_entry.h"

#include "front/main_loop.h"
#include "platform/kit.h"

int WinMain(void* /*instance*/, void* /*previousInstance*/, char* /*commandLine*/,
            int /*showCommand*/) {
    ChangeWindowMode(1);
    // Set before start-up: the title also names the instance lock, so a
    // second copy of the game is refused.
    KitSetWindowTitle("Vindaro");
    KitInit();
    KitSetDefaultFontType(18);
    KitSetDefaultFont("MS UI Gothic", -1);
    KitSetDrawTarget(KitBackBuffer);
    KitSetAlwaysRun(0);
    // The second start is the test: at once 0 when the first one worked,
    // else another attempt with the settings above in place.
    if (KitInit() != 0) return 0;
    RunMainLoop();
    KitEnd();
    return 0;
}
