// sdl_images.h -- the image table of the SDL kit, as its image loading,
// drawing and movie files share it: handles name slots, slots show a cell of
// a texture, and the cells of a grid share one texture.
#pragma once

#include "platform/sdl/sdl_kit.h"

struct TheoraMovie;

// Image handles alive at once; the texture table has as many entries.
constexpr int kMaxImages = 8192;

// One decoded picture (a whole file, or a movie's frame), shared by the cells
// cut from it.
struct ImageTexture {
    SDL_Texture* texture = nullptr;  // null: the entry is free
    // The picture with its alpha forced to opaque, for additive draws with
    // transparency off; only pictures with transparent pixels have one.
    SDL_Texture* opaqueTwin = nullptr;
    int width = 0, height = 0;
    // Changes whenever the picture does (a load, a movie's new frame), so a
    // recorded draw tells which picture it showed.
    int version = 0;
    int users = 0;  // image handles on this texture
    TheoraMovie* movie = nullptr;
    bool started = false;
    bool playing = false;
    int startMillis = 0;
    unsigned shownAtPresent = 0;  // the present count at the last movie update
    bool shownOnce = false;
};

// What one image handle names.
struct ImageSlot {
    int texture = -1;  // index into the texture table; -1: the slot is free
    int generation = 0;
    SDL_Rect cell = {0, 0, 0, 0};
};

// The slot that handle names, or null (always null while the kit is down).
ImageSlot* SdlFindImage(int handle);

// The texture table's entry at index (a slot's texture, or SdlFreeTexture's).
ImageTexture& SdlTexture(int index);

// A free texture entry's index, or -1.
int SdlFreeTexture();

// A content version no picture has had before.
int SdlNewPictureVersion();

// Opens a movie file as the free texture entry it returns; -1 when the file
// is no Theora movie (sdl_movie.cpp).
int SdlLoadMovieTexture(const char* resolvedPath);

// Brings a playing movie's texture to its current frame, at most once per
// present (sdl_movie.cpp).
void SdlRefreshMovie(ImageTexture& texture);
