// sdl_renderer_choice.cpp -- which renderer draws the game: the accelerated
// one where there is a GPU, SDL's software renderer where the only OpenGL is a
// software rasteriser (a virtual display, a machine without a GPU driver).
#include <strings.h>

#include <cstring>

#include "platform/sdl/sdl_kit.h"

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// True when the renderer draws through an OpenGL that rasterises on the CPU.
// There the GL pipeline only adds work (and threads) to what the software
// renderer does itself: every frame is rendered, read back and sent to the X
// server anyway.
bool RunsOnSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info = {};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (name == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(name);
    static const char* const kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast",
                                                       "Software Rasterizer"};
    for (const char* kind : kSoftwareRasterisers) {
        if (strcasestr(text, kind) != nullptr) return true;
    }
    return false;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

SDL_Renderer* SdlCreateRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) return CreateSoftwareRenderer(window);
    // A renderer the user named is kept as it is.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || !RunsOnSoftwareGl(renderer)) {
        return renderer;
    }
    SDL_DestroyRenderer(renderer);
    // The window's pixels go straight to the X server, not through the
    // software GL once more.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return CreateSoftwareRenderer(window);
}
