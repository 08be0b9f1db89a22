// sdl_window.cpp -- the window and the kit's life cycle: start-up, shut-down,
// the message pump and the pause while the window is inactive.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sdl_sound.h"

namespace {

struct WindowKit {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool running = false;
    bool closed = false;
    bool windowed = true;
    bool alwaysRun = true;
    bool focused = true;  // until the window system says otherwise
    bool minimised = false;
    char title[256] = "";
    void (*pumpHook)() = nullptr;
    bool saidWhyNoWindow = false;  // once a run, though the game starts twice
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
WindowKit& Kit() {
    static WindowKit* kit = new WindowKit();
    return *kit;
}

void ApplyTitle() {
    if (Kit().window == nullptr) return;
    char utf8[1024];
    SdlSjisToUtf8(Kit().title, strlen(Kit().title), utf8, sizeof utf8);
    SDL_SetWindowTitle(Kit().window, utf8);
}

// The player closed the window: it disappears at once, while the game winds
// down its screens (the result screen still runs its wait) and ends.
void CloseWindow() {
    Kit().closed = true;
    if (Kit().window != nullptr) SDL_HideWindow(Kit().window);
}

void HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        CloseWindow();
    } else if (event.type == SDL_WINDOWEVENT) {
        // Shown, exposed, resized: the window's picture may need drawing anew.
        SdlForgetShownPicture();
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                CloseWindow();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Kit().focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Kit().focused = false;
                SdlInputReleaseAll();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Kit().minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                Kit().minimised = false;
                break;
            default:
                break;
        }
    }
    SdlInputHandleEvent(event);
}

// Why the window cannot be shown, in one line on standard error: the game
// itself ends silently. Said once, though the game tries to start twice.
void SayWhyNoWindow(const char* why, const char* detail) {
    if (Kit().saidWhyNoWindow) return;
    Kit().saidWhyNoWindow = true;
    fprintf(stderr, "vindaro: %s%s%s\n", why, detail[0] != '\0' ? ": " : "", detail);
}

// What the start-up tried to show the window on, for the line saying it found
// no display: the display variables set, or that none is.
void DescribeDisplaysTried(char* out, size_t size) {
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    bool hasX = x != nullptr && x[0] != '\0';
    bool hasWayland = wayland != nullptr && wayland[0] != '\0';
    if (hasX && hasWayland) {
        snprintf(out, size, "no server answers at DISPLAY=%s nor at WAYLAND_DISPLAY=%s", x,
                 wayland);
    } else if (hasX) {
        snprintf(out, size, "no server answers at DISPLAY=%s (WAYLAND_DISPLAY is unset)", x);
    } else if (hasWayland) {
        snprintf(out, size, "no server answers at WAYLAND_DISPLAY=%s (DISPLAY is unset)", wayland);
    } else {
        snprintf(out, size, "DISPLAY and WAYLAND_DISPLAY are both unset");
    }
}

// SDL falls back to a driver without a window (offscreen, dummy) when there is
// no display; the game then would run on unseen. Those drivers count only when
// SDL_VIDEODRIVER asks for them by name, as the tests do.
bool ShowsNoWindow(const char* driver) {
    if (driver == nullptr) return true;
    if (strcasecmp(driver, "offscreen") != 0 && strcasecmp(driver, "dummy") != 0) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) return true;
    // The hint may list several drivers, separated by commas.
    size_t length = strlen(driver);
    for (const char* at = asked; *at != '\0';) {
        size_t name = strcspn(at, ",");
        if (name == length && strncasecmp(at, driver, length) == 0) return false;
        at += name;
        if (*at == ',') ++at;
    }
    return true;
}

void SetHints() {
    // No GPU behind the offscreen and dummy drivers: the software renderer is
    // the quick one there (unless the user asks for another).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // A joypad keeps working while the window is in the background when the
    // game runs on there.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

void Shutdown() {
    SdlDrawStop();
    if (Kit().renderer != nullptr) SDL_DestroyRenderer(Kit().renderer);
    if (Kit().window != nullptr) SDL_DestroyWindow(Kit().window);
    Kit().renderer = nullptr;
    Kit().window = nullptr;
    SDL_Quit();
    SdlUnlockInstance();
}

int OpenWindow() {
    char utf8[1024];
    SdlSjisToUtf8(Kit().title, strlen(Kit().title), utf8, sizeof utf8);
    // Hidden until its renderer is made: trying a renderer can make the
    // window over again, and a shown one would flash up and vanish first.
    Uint32 flags = SDL_WINDOW_HIDDEN | (Kit().windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Kit().window = SDL_CreateWindow(utf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kSdlScreenWidth, kSdlScreenHeight, flags);
    if (Kit().window == nullptr) return -1;
    Kit().renderer = SdlCreateRenderer(Kit().window);
    if (Kit().renderer == nullptr) return -1;
    SDL_ShowWindow(Kit().window);
    return 0;
}

}  // namespace

SDL_Renderer* SdlRenderer() { return Kit().running ? Kit().renderer : nullptr; }

bool SdlRunning() { return Kit().running; }

bool SdlWindowClosed() { return Kit().closed; }

void SdlSetPumpHook(void (*hook)()) { Kit().pumpHook = hook; }

void SdlPumpEvents() {
    if (!Kit().running) return;
    if (Kit().pumpHook != nullptr) Kit().pumpHook();
    // Straight from the queue: SDL_PollEvent stops at a marker that a wait
    // can leave behind, which would hold later events back a whole pass.
    SDL_PumpEvents();
    SDL_Event events[32];
    int count;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < count; ++i) HandleEvent(events[i]);
    }
}

void SdlWaitEvents(int timeoutMs) {
    if (!Kit().running) {
        SDL_Delay(timeoutMs > 0 ? timeoutMs : 0);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs > 0 ? timeoutMs : 0)) HandleEvent(event);
    SdlPumpEvents();
}

int ChangeWindowMode(int windowed) {
    Kit().windowed = windowed != 0;
    if (Kit().running) {
        SDL_SetWindowFullscreen(Kit().window, Kit().windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return 0;
}

int KitSetWindowTitle(const char* title) {
    if (title == nullptr) title = "";
    snprintf(Kit().title, sizeof Kit().title, "%s", title);
    ApplyTitle();
    return 0;
}

int KitInit(void) {
    if (Kit().running) return 0;
    if (SdlLockInstance(Kit().title) != 0) return -1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SayWhyNoWindow("no window can be shown", SDL_GetError());
        SdlUnlockInstance();
        return -1;
    }
    if (ShowsNoWindow(SDL_GetCurrentVideoDriver())) {
        char tried[512];
        DescribeDisplaysTried(tried, sizeof tried);
        SayWhyNoWindow("no display to show the window on", tried);
        SDL_Quit();
        SdlUnlockInstance();
        return -1;
    }
    SetHints();
    // Without a joystick subsystem the game runs on the keyboard alone.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    Kit().closed = false;
    Kit().focused = true;
    Kit().minimised = false;
    if (OpenWindow() != 0) {
        SayWhyNoWindow("the window cannot be opened", SDL_GetError());
        Shutdown();
        return -1;
    }
    Kit().running = true;
    if (SdlDrawStart() != 0 || SdlImagesStart() != 0) {
        Kit().running = false;
        Shutdown();
        return -1;
    }
    // Keys are lanes, not letters: no input method may catch them.
    SDL_StopTextInput();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    SdlInputStart();
    // Without a sound device the game plays silent.
    SdlSoundStart();
    return 0;
}

int KitEnd(void) {
    if (!Kit().running) return 0;
    SdlSoundStop();
    SdlTextCacheStop();
    SdlFontsStop();
    SdlImagesStop();
    SdlInputStop();
    TTF_Quit();
    IMG_Quit();
    Kit().running = false;
    Shutdown();
    return 0;
}

int KitProcessMessages(void) {
    // Without a running kit there is no window: loops asking end.
    if (!Kit().running) return 1;
    SdlPumpEvents();
    // Running in the background off: the game stands still, without
    // spinning, until the window is active again or closed.
    SDL_Event event;
    while (!Kit().alwaysRun && !Kit().closed && (!Kit().focused || Kit().minimised)) {
        if (!SDL_WaitEvent(&event)) break;
        HandleEvent(event);
    }
    return Kit().closed ? 1 : 0;
}

int KitSetAlwaysRun(int on) {
    Kit().alwaysRun = on != 0;
    return 0;
}
