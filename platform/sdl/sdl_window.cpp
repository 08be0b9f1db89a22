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
};

WindowKit win;

void ApplyTitle() {
    if (win.window == nullptr) return;
    char utf8[1024];
    SjisToUtf8(win.title, strlen(win.title), utf8, sizeof utf8);
    SDL_SetWindowTitle(win.window, utf8);
}

// The player closed the window: it disappears at once, while the game winds
// down its screens (the result screen still runs its wait) and ends.
void CloseWindow() {
    win.closed = true;
    if (win.window != nullptr) SDL_HideWindow(win.window);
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
                win.focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                win.focused = false;
                InputReleaseAll();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                win.minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                win.minimised = false;
                break;
            default:
                break;
        }
    }
    InputHandleEvent(event);
}

// Why the window cannot be shown, in one line on standard error: the game
// itself ends silently. Said once, though the game tries to start twice.
void SayWhyNoWindow(const char* why, const char* detail) {
    static bool said = false;
    if (said) return;
    said = true;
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
    DrawStop();
    if (win.renderer != nullptr) SDL_DestroyRenderer(win.renderer);
    if (win.window != nullptr) SDL_DestroyWindow(win.window);
    win.renderer = nullptr;
    win.window = nullptr;
    SDL_Quit();
    UnlockInstance();
}

int OpenWindow() {
    char utf8[1024];
    SjisToUtf8(win.title, strlen(win.title), utf8, sizeof utf8);
    Uint32 flags = SDL_WINDOW_SHOWN | (win.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    win.window =
        SDL_CreateWindow(utf8, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
    if (win.window == nullptr) return -1;
    win.renderer = SdlCreateRenderer(win.window);
    return win.renderer != nullptr ? 0 : -1;
}

}  // namespace

SDL_Renderer* SdlRenderer() { return win.running ? win.renderer : nullptr; }

bool SdlRunning() { return win.running; }

bool SdlWindowClosed() { return win.closed; }

void SdlPumpEvents() {
    if (!win.running) return;
    SdlTestRunPumpAction();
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
    if (!win.running) {
        SDL_Delay(timeoutMs > 0 ? timeoutMs : 0);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMs > 0 ? timeoutMs : 0)) HandleEvent(event);
    SdlPumpEvents();
}

int ChangeWindowMode(int windowed) {
    win.windowed = windowed != 0;
    if (win.running) {
        SDL_SetWindowFullscreen(win.window, win.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return 0;
}

int KitSetWindowTitle(const char* title) {
    if (title == nullptr) title = "";
    snprintf(win.title, sizeof win.title, "%s", title);
    ApplyTitle();
    return 0;
}

int KitInit(void) {
    if (win.running) return 0;
    if (LockInstance(win.title) != 0) return -1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SayWhyNoWindow("no window can be shown", SDL_GetError());
        UnlockInstance();
        return -1;
    }
    if (ShowsNoWindow(SDL_GetCurrentVideoDriver())) {
        char tried[512];
        DescribeDisplaysTried(tried, sizeof tried);
        SayWhyNoWindow("no display to show the window on", tried);
        SDL_Quit();
        UnlockInstance();
        return -1;
    }
    SetHints();
    // Without a joystick subsystem the game runs on the keyboard alone.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    win.closed = false;
    win.focused = true;
    win.minimised = false;
    if (OpenWindow() != 0) {
        SayWhyNoWindow("the window cannot be opened", SDL_GetError());
        Shutdown();
        return -1;
    }
    win.running = true;
    if (DrawStart() != 0 || ImagesStart() != 0) {
        win.running = false;
        Shutdown();
        return -1;
    }
    // Keys are lanes, not letters: no input method may catch them.
    SDL_StopTextInput();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();
    InputStart();
    // Without a sound device the game plays silent.
    SoundStart();
    return 0;
}

int KitEnd(void) {
    if (!win.running) return 0;
    SoundStop();
    TextCacheStop();
    FontsStop();
    ImagesStop();
    InputStop();
    TTF_Quit();
    IMG_Quit();
    win.running = false;
    Shutdown();
    return 0;
}

int KitProcessMessages(void) {
    // Without a running kit there is no window: loops asking end.
    if (!win.running) return 1;
    SdlPumpEvents();
    // Running in the background off: the game stands still, without
    // spinning, until the window is active again or closed.
    SDL_Event event;
    while (!win.alwaysRun && !win.closed && (!win.focused || win.minimised)) {
        if (!SDL_WaitEvent(&event)) break;
        HandleEvent(event);
    }
    return win.closed ? 1 : 0;
}

int KitSetAlwaysRun(int on) {
    win.alwaysRun = on != 0;
    return 0;
}
