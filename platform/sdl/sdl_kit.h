// sdl_kit.h -- what the SDL kit's own files share with each other; the game
// never includes it.
#pragma once

#include <SDL.h>

#include <cstddef>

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
int LockInstance(const char* title);  // 0 held, -1 another copy holds it
void UnlockInstance();

// Drawing (sdl_draw.cpp).
int DrawStart();  // the back buffer; 0 or -1
void DrawStop();
unsigned SdlPresentCount();          // presents since start-up
unsigned SdlRenderedPresentCount();  // of them, those that rendered anew
// True when a w x h rectangle at x, y misses the back buffer entirely.
inline bool SdlOffScreen(int x, int y, int w, int h) {
    return x >= 640 || y >= 480 || x + w <= 0 || y + h <= 0;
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
int ImagesStart();
void ImagesStop();

// Fonts and text (sdl_font.cpp, sdl_text.cpp).
void FontsStop();
void TextCacheStop();
void TextCacheForgetFont(int font);

// Shift-JIS to UTF-8 (sdl_sjis.cpp): always terminates out; a byte that is
// not valid Shift-JIS becomes '?'. Returns the length written.
size_t SjisToUtf8(const char* in, size_t length, char* out, size_t outSize);

// The tests' hook into the pump (sdl_test_hooks.cpp): runs the change a test
// timed for this pump, if any.
void SdlTestRunPumpAction();

// Input (sdl_input.cpp).
void InputStart();
void InputStop();
void InputHandleEvent(const SDL_Event& event);
void InputReleaseAll();  // the window lost focus: nothing counts as held
