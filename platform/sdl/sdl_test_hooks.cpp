// sdl_test_hooks.cpp -- reading back the back buffer and injecting window
// system input, now or timed into the kit's waits, for the SDL kit's tests
// and benchmark.
#include "platform/sdl/sdl_test_hooks.h"

#include <cstdint>

#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// At most one virtual pad exists at a time. A deviceIndex of -1 means none is attached:
// SdlTestAttachPad refuses while it is 0 or more, and SdlTestDetachPad puts it back to -1.
struct TestPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;  // held open so its controls can be set
};

// The action SdlTestAtPump set, and the pumps still to come before it runs.
struct PumpAction {
    // RunPumpAction counts this down at each pump. With 3, the first two pumps leave 2 and 1, and
    // the third brings it to 0 and runs the action.
    int pumpsLeft = 0;
    void (*action)() = nullptr;
};

struct TestHooksKit {
    TestPad testPad;
    PumpAction pumpAction;
};

// Made on first use and never destroyed, like every module's state.
TestHooksKit& Kit() {
    static TestHooksKit* kit = new TestHooksKit();
    return *kit;
}

// The SDL id that injected events are addressed to. It is 0 when SdlRenderer gives no renderer, as
// when the kit is not running.
Uint32 WindowId() {
    SDL_Window* window = SdlRenderer() != nullptr ? SDL_RenderGetWindow(SdlRenderer()) : nullptr;
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

// Runs the action at its pump.
void RunPumpAction() {
    // The record is cleared before the action runs, so an action that calls SdlTestAtPump again
    // keeps the new action it sets. The hook stays installed, but with a null action it returns at
    // once.
    if (Kit().pumpAction.action == nullptr || --Kit().pumpAction.pumpsLeft > 0) return;
    void (*action)() = Kit().pumpAction.action;
    Kit().pumpAction = PumpAction();
    action();
}

}  // namespace

int SdlTestPixel(int x, int y) {
    SDL_Renderer* renderer = SdlRenderer();
    if (renderer == nullptr || x < 0 || y < 0 || x >= kSdlScreenWidth || y >= kSdlScreenHeight)
        return -1;
    // Draws recorded so far are carried out first, so the read sees everything drawn in the pass.
    SdlFlushDraws();
    SDL_Rect rect = {x, y, 1, 1};
    Uint32 pixel = 0;
    // Read as ARGB8888, red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The mask
    // drops alpha to leave 0xRRGGBB, and the pitch of 4 is one pixel's row.
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return -1;
    return static_cast<int>(pixel & 0xFFFFFF);
}

int SdlTestCountPixels(int x, int y, int width, int height, int minimum) {
    SDL_Renderer* renderer = SdlRenderer();
    if (renderer == nullptr || width <= 0 || height <= 0) return -1;
    SdlFlushDraws();
    SDL_Rect rect = {x, y, width, height};
    // A surface in the same 32-bit format supplies the buffer and its pitch for the read. Rows are
    // stepped by that pitch, not by width times 4.
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) return -1;
    int count = -1;
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                             pixels->pitch) == 0) {
        count = 0;
        for (int row = 0; row < height; ++row) {
            const Uint32* line = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch);
            for (int column = 0; column < width; ++column) {
                Uint32 p = line[column];
                // A pixel counts only when all three channels reach minimum. With 128, 0x8080FF
                // counts but 0xFF7FFF does not, since its green is 127.
                if (static_cast<int>((p >> 16) & 0xFF) >= minimum &&
                    static_cast<int>((p >> 8) & 0xFF) >= minimum &&
                    static_cast<int>(p & 0xFF) >= minimum) {
                    ++count;
                }
            }
        }
    }
    SDL_FreeSurface(pixels);
    return count;
}

int SdlTestWindowPixel(int x, int y) {
    SDL_Renderer* renderer = SdlRenderer();
    SDL_RendererInfo info = {};
    // Only the software renderer is accepted: its picture is read back from the window's own
    // surface.
    if (renderer == nullptr || x < 0 || y < 0 || x >= kSdlScreenWidth || y >= kSdlScreenHeight ||
        SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return -1;
    }
    SdlWindowUpdateWait();
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer));
    // The raw read takes 4 bytes per pixel. Any other format, or a point past the surface, gives
    // -1. The surface is locked just for the read, and SDL_GetRGB then decodes the value through
    // the surface's own format.
    if (surface == nullptr || x >= surface->w || y >= surface->h ||
        surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) {
        return -1;
    }
    Uint32 raw = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                 y * surface->pitch)[x];
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
}

unsigned SdlTestRenderedPresents() { return SdlRenderedPresentCount(); }

int SdlTestPushKey(const char* keyName, int down) {
    SDL_Scancode scancode = SDL_GetScancodeFromName(keyName);
    if (scancode == SDL_SCANCODE_UNKNOWN) return -1;
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    // The key code is derived from the scancode through the current layout, as a real key press
    // would carry it. SDL_PushEvent gives 1 once queued; anything else, filtered or failed,
    // becomes -1.
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return SDL_PushEvent(&event) == 1 ? 0 : -1;
}

int SdlTestPushMouseButton(int down) {
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    return SDL_PushEvent(&event) == 1 ? 0 : -1;
}

namespace {

// Builds the SDL window event for kind and addresses it to windowId. It returns 0 once SDL has
// queued the event.
int PushWindowEvent(Uint32 windowId, SdlTestWindowEvent kind) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    switch (kind) {
        case SdlTestWindowEvent::Close:
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        case SdlTestWindowEvent::FocusLost:
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case SdlTestWindowEvent::FocusGained:
            event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SdlTestWindowEvent::Minimised:
            event.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case SdlTestWindowEvent::Restored:
            event.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
    }
    return SDL_PushEvent(&event) == 1 ? 0 : -1;
}

// A timer of SdlTestPushWindowEventAfter carries its window and event in its
// parameter, fixed when it is set: the timer's thread reads nothing of the
// kit, and a timer dropped at the end leaves nothing behind.
void* DelayedEvent(Uint32 windowId, SdlTestWindowEvent kind) {
    // The window id goes above the low 8 bits and the kind in them. Window 3 with FocusLost (1)
    // packs to 0x301.
    return reinterpret_cast<void*>((static_cast<uintptr_t>(windowId) << 8) |
                                   static_cast<uintptr_t>(kind));
}

// Runs on SDL's timer thread. Returning 0 ends the timer after this one firing.
Uint32 PushDelayed(Uint32 /*interval*/, void* param) {
    auto bits = reinterpret_cast<uintptr_t>(param);
    PushWindowEvent(static_cast<Uint32>(bits >> 8), static_cast<SdlTestWindowEvent>(bits & 0xFF));
    return 0;  // once
}

}  // namespace

int SdlTestPushWindowEvent(SdlTestWindowEvent kind) { return PushWindowEvent(WindowId(), kind); }

int SdlTestPushWindowEventAfter(int ms, SdlTestWindowEvent kind) {
    if (!SdlRunning()) return -1;
    // A delay of 0 or less is raised to 1 ms. SDL_AddTimer gives id 0 when it fails, which becomes
    // -1.
    Uint32 delay = static_cast<Uint32>(ms > 0 ? ms : 1);
    return SDL_AddTimer(delay, PushDelayed, DelayedEvent(WindowId(), kind)) != 0 ? 0 : -1;
}

void SdlTestAtPump(int pumps, void (*action)()) {
    // Pumps below 1 or a null action leave an empty record. The hook is then removed, so pumps
    // stop calling RunPumpAction.
    Kit().pumpAction = pumps >= 1 && action != nullptr ? PumpAction{pumps, action} : PumpAction();
    SdlSetPumpHook(Kit().pumpAction.action != nullptr ? RunPumpAction : nullptr);
}

int SdlTestAttachPad(int axes, int buttons, int hats) {
    // The joystick subsystem is required; KitInit asks for it but goes on without it.
    if (Kit().testPad.deviceIndex >= 0 || !SDL_WasInit(SDL_INIT_JOYSTICK)) return -1;
    Kit().testPad.deviceIndex =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
    // A failed attach leaves deviceIndex negative, so a later attach may try again. A failed open
    // leaves it at 0 or more with a null joystick: the set calls then give -1, and detach still
    // removes the device.
    if (Kit().testPad.deviceIndex < 0) return -1;
    Kit().testPad.joystick = SDL_JoystickOpen(Kit().testPad.deviceIndex);
    return Kit().testPad.joystick != nullptr ? 0 : -1;
}

int SdlTestSetPadAxis(int axis, int value) {
    if (Kit().testPad.joystick == nullptr) return -1;
    // The result is SDL's own: 0, or negative on failure.
    return SDL_JoystickSetVirtualAxis(Kit().testPad.joystick, axis, static_cast<Sint16>(value));
}

int SdlTestSetPadButton(int button, int down) {
    if (Kit().testPad.joystick == nullptr) return -1;
    return SDL_JoystickSetVirtualButton(Kit().testPad.joystick, button, down ? 1 : 0);
}

int SdlTestSetPadHat(int hat, int direction) {
    if (Kit().testPad.joystick == nullptr) return -1;
    return SDL_JoystickSetVirtualHat(Kit().testPad.joystick, hat, static_cast<Uint8>(direction));
}

int SdlTestDetachPad() {
    if (Kit().testPad.deviceIndex < 0) return -1;
    if (Kit().testPad.joystick != nullptr) SDL_JoystickClose(Kit().testPad.joystick);
    // The pad is closed before its device is detached. The record is reset whatever the detach
    // returns, so a new pad can be attached afterwards.
    int result = SDL_JoystickDetachVirtual(Kit().testPad.deviceIndex);
    Kit().testPad = TestPad();
    return result;
}
