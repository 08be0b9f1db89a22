// sdl_movie.cpp -- movie images: a Theora movie behind an image handle,
// streamed into its texture by the wall clock while it plays.
#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_images.h"
#include "platform/sdl/theora_movie.h"

namespace {

// A new frame: draws recorded from the old one are carried out first. The
// texture keeps the back buffer's pixel format, so that drawing the movie
// every frame is a plain copy and the format is converted once per frame of
// the movie instead.
void Upload(ImageTexture& entry, const unsigned char* rgba) {
    SdlFlushDraws();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) == 0) {
        SDL_ConvertPixels(entry.width, entry.height, SDL_PIXELFORMAT_RGBA32, rgba, entry.width * 4,
                          SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
        SDL_UnlockTexture(entry.texture);
    }
    entry.version = SdlNewPictureVersion();
}

}  // namespace

int SdlLoadMovieTexture(const char* resolvedPath) {
    TheoraMovie* movie = SdlTheoraOpen(resolvedPath);
    if (movie == nullptr) return -1;
    int width = 0, height = 0;
    int index = SdlFreeTexture();
    SDL_Texture* texture = nullptr;
    if (index >= 0 && SdlTheoraSize(movie, &width, &height) == 0 && width > 0 && height > 0) {
        texture = SDL_CreateTexture(SdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    if (texture == nullptr) {
        SdlTheoraClose(movie);
        return -1;
    }
    ImageTexture& entry = SdlTexture(index);
    entry = ImageTexture();
    entry.texture = texture;
    entry.width = width;
    entry.height = height;
    entry.movie = movie;
    entry.version = SdlNewPictureVersion();
    // Until it is started the movie shows its first frame (black if it has
    // none).
    const unsigned char* rgba = nullptr;
    if (SdlTheoraFrameAt(movie, 0, &rgba) == 1 && rgba != nullptr) {
        Upload(entry, rgba);
    } else {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < height; ++y) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
                for (int x = 0; x < width; ++x) row[x] = 0;
            }
            SDL_UnlockTexture(texture);
        }
    }
    return index;
}

void SdlRefreshMovie(ImageTexture& entry) {
    if (!entry.playing) return;
    // A frame's draws all show the same picture, and a movie drawn many
    // times a frame is decoded once.
    unsigned present = SdlPresentCount();
    if (entry.shownOnce && entry.shownAtPresent == present) return;
    entry.shownOnce = true;
    entry.shownAtPresent = present;
    const unsigned char* rgba = nullptr;
    int result = SdlTheoraFrameAt(entry.movie, KitMillis() - entry.startMillis, &rgba);
    if (result == 1 && rgba != nullptr) {
        Upload(entry, rgba);
    } else if (result < 0) {
        // A damaged stream stops where it broke; its last frame stays.
        entry.playing = false;
    }
}

int KitPlayMovieImage(int image, int playType, int flags) {
    (void)playType;
    (void)flags;
    const ImageSlot* slot = SdlFindImage(image);
    if (slot == nullptr) return -1;
    ImageTexture& entry = SdlTexture(slot->texture);
    // A movie that already plays (or has played) goes on where it is: the
    // decoder only runs forward.
    if (entry.movie == nullptr || entry.started) return 0;
    entry.started = true;
    entry.playing = true;
    entry.startMillis = KitMillis();
    entry.shownOnce = false;
    return 0;
}
