// sdl_draw.cpp -- the back buffer, presenting it, clearing it, colour codes
// and the blend mode every draw follows.
#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_kit.h"

namespace {

struct DrawKit {
    // Draws land in this screen-sized texture, copied to the window at each
    // present, so the back buffer keeps its content across presents.
    SDL_Texture* backBuffer = nullptr;
    int blendMode = KitBlendNone;
    int blendStrength = 255;
    unsigned presents = 0;
    unsigned renderedPresents = 0;  // those that rendered the picture anew
    bool softwareWindow = false;    // the software renderer draws the window
    Uint64 nextPresent = 0;         // performance counter
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
DrawKit& Kit() {
    static DrawKit* kit = new DrawKit();
    return *kit;
}

// Where the display gives no vertical retrace (no vsync, or a hidden window)
// a present returns at once; holding presents to 60 per second keeps every
// screen loop from spinning a core.
void HoldToSixtyPerSecond() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 frame = frequency / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    if (Kit().nextPresent != 0 && now < Kit().nextPresent) {
        SDL_Delay(static_cast<Uint32>((Kit().nextPresent - now) * 1000 / frequency));
        Kit().nextPresent += frame;
    } else {
        // Running late (or the first present): pace from now on.
        Kit().nextPresent = now + frame;
    }
}

// Copies the back buffer to the window and shows it. The software renderer's
// pixels go to the window system on the kit's own thread.
void ShowBackBuffer(SDL_Renderer* renderer) {
    if (Kit().softwareWindow) SdlWindowUpdateWait();
    SDL_SetRenderTarget(renderer, nullptr);
    int width = kSdlScreenWidth, height = kSdlScreenHeight;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // Full screen keeps the 4:3 picture whole, centred between black bars.
    SDL_Rect shown = {0, 0, width, height};
    if (width * 3 > height * 4) {
        shown.w = height * 4 / 3;
        shown.x = (width - shown.w) / 2;
    } else if (width * 3 < height * 4) {
        shown.h = width * 3 / 4;
        shown.y = (height - shown.h) / 2;
    }
    // Only bars around the picture need clearing; the software renderer's
    // window, when the picture fills it, is overwritten whole by the copy.
    if (!Kit().softwareWindow || shown.w != width || shown.h != height) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, Kit().backBuffer, nullptr, &shown);
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!Kit().softwareWindow || window == nullptr) {
        SDL_RenderPresent(renderer);
    } else if (SDL_RenderFlush(renderer) == 0 &&
               (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0) {
        SdlWindowUpdateSend(window);
    }
    SDL_SetRenderTarget(renderer, Kit().backBuffer);
}

}  // namespace

int SdlDrawStart() {
    SDL_Renderer* renderer = SdlRenderer();
    Kit().backBuffer =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          kSdlScreenWidth, kSdlScreenHeight);
    if (Kit().backBuffer == nullptr) return -1;
    SDL_SetTextureBlendMode(Kit().backBuffer, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, Kit().backBuffer);
    SdlDrawListStop();
    SdlRecordClear();
    SdlFlushDraws();
    Kit().blendMode = KitBlendNone;
    Kit().blendStrength = 255;
    Kit().nextPresent = 0;
    SDL_RendererInfo info = {};
    SDL_GetRendererInfo(renderer, &info);
    Kit().softwareWindow = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SdlPresentLogStart(info.name != nullptr ? info.name : "?");
    return 0;
}

void SdlDrawStop() {
    SdlWindowUpdateStop();
    SdlPresentLogStop();
    SdlDrawListStop();
    if (Kit().backBuffer != nullptr) SDL_DestroyTexture(Kit().backBuffer);
    Kit().backBuffer = nullptr;
}

unsigned SdlPresentCount() { return Kit().presents; }

unsigned SdlRenderedPresentCount() { return Kit().renderedPresents; }

void SdlApplyBlend(SDL_Texture* texture, bool opaqueSource, int blendMode, int blendStrength) {
    if (blendMode == KitBlendAdd) {
        // Adds colour x alpha x strength.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(blendStrength));
    } else {
        SDL_SetTextureBlendMode(texture, opaqueSource ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

int SdlBlendMode() { return Kit().blendMode; }

int SdlBlendStrength() { return Kit().blendStrength; }

int KitSetDrawTarget(int target) { return target == KitBackBuffer ? 0 : -1; }

int KitPresent(void) {
    SDL_Renderer* renderer = SdlRenderer();
    if (renderer == nullptr || Kit().backBuffer == nullptr) return -1;
    // A pass that drew just what the window shows leaves it be, but still
    // takes its time.
    bool rendered = !SdlKeepShownPicture();
    if (rendered) {
        SdlFlushDraws();
        ShowBackBuffer(renderer);
        SdlPassShown();
    }
    HoldToSixtyPerSecond();
    SdlPresentLogNote(rendered);
    ++Kit().presents;
    if (rendered) ++Kit().renderedPresents;
    return 0;
}

int KitClearScreen(void) {
    if (SdlRenderer() == nullptr) return -1;
    SdlRecordClear();
    return 0;
}

int KitColor(int red, int green, int blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

int KitSetBlendMode(int mode, int strength) {
    if (mode != KitBlendNone && mode != KitBlendAdd) return -1;
    Kit().blendMode = mode;
    Kit().blendStrength = strength < 0 ? 0 : (strength > 255 ? 255 : strength);
    return 0;
}
