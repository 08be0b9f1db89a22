// sdl_kit.h -- what the SDL kit's own files share with each other; the game
// never includes it.
#pragma once

#include <SDL.h>

#include <cstddef>

// The window and the back buffer the game draws on.
constexpr int kSdlScreenWidth = 640;
constexpr int kSdlScreenHeight = 480;

// Window and life cycle (sdl_window.cpp).
SDL_Renderer* SdlRenderer();  // null while the kit is down
bool SdlRunning();
bool SdlWindowClosed();
void SdlPumpEvents();               // handles every pending event
void SdlWaitEvents(int timeoutMs);  // sleeps until an event or the timeout, then pumps

// The renderer of the window (sdl_renderer_choice.cpp); null when none can
// be made.
SDL_Renderer* SdlCreateRenderer(SDL_Window* window);

// The lock that keeps a second copy of the game from starting
// (sdl_instance_lock.cpp).
int SdlLockInstance(const char* title);  // 0 held, -1 another copy holds it
void SdlUnlockInstance();

// Drawing (sdl_draw.cpp).
int SdlDrawStart();  // the back buffer; 0 or -1
void SdlDrawStop();
unsigned SdlPresentCount();          // presents since start-up
unsigned SdlRenderedPresentCount();  // of them, those that rendered anew
// True when a w x h rectangle at x, y misses the back buffer entirely.
inline bool SdlOffScreen(int x, int y, int w, int h) {
    return x >= kSdlScreenWidth || y >= kSdlScreenHeight || x + w <= 0 || y + h <= 0;
}
// The blend mode and strength that draws take now.
int SdlBlendMode();
int SdlBlendStrength();
// Sets the blend of a texture for a blend mode and strength. opaqueSource:
// the texture's alpha is to be ignored (transparency off).
void SdlApplyBlend(SDL_Texture* texture, bool opaqueSource, int blendMode, int blendStrength);

// The software renderer's picture sent to the window on a kit thread
// (sdl_window_update.cpp): Send hands one update over (after the last one
// ended), Wait returns once none is in flight, Stop ends the thread.
void SdlWindowUpdateSend(SDL_Window* window);
void SdlWindowUpdateWait();
void SdlWindowUpdateStop();

// The benchmarks' log of presents (sdl_present_log.cpp), kept only when
// VINDARO_PRESENT_LOG names a file.
void SdlPresentLogStart(const char* rendererName);
void SdlPresentLogStop();
void SdlPresentLogNote(bool rendered);

// Images and movies (sdl_image.cpp).
int SdlImagesStart();
void SdlImagesStop();

// Fonts and text (sdl_font.cpp, sdl_text.cpp).
void SdlFontsStop();
void SdlTextCacheStop();
void SdlTextCacheForgetFont(int font);

// Shift-JIS to UTF-8 (sdl_sjis.cpp): always terminates out; a byte that is
// not valid Shift-JIS becomes '?'. Returns the length written.
size_t SdlSjisToUtf8(const char* in, size_t length, char* out, size_t outSize);

// A function every pump of messages runs first, before it reads the queue:
// the tests' way into the kit's waits (sdl_test_hooks.cpp). None in the game.
void SdlSetPumpHook(void (*hook)());

// Input (sdl_input.cpp).
void SdlInputStart();
void SdlInputStop();
void SdlInputHandleEvent(const SDL_Event& event);
void SdlInputReleaseAll();  // the window lost focus: nothing counts as held
