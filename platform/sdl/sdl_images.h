// sdl_images.h -- the image table of the SDL kit, shared by its image
// loading, drawing and movie files.
#pragma once

#include "platform/sdl/sdl_kit.h"

struct TheoraMovie;

// Image handles alive at once; handles of cells share their texture.
constexpr int kMaxImages = 8192;

// One decoded picture (a whole file, or a movie's frame), shared by the cells
// cut from it.
struct ImageTexture {
    SDL_Texture* texture = nullptr;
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

struct ImageSlot {
    int texture = -1;  // index into the texture table; -1: the slot is free
    int generation = 0;
    SDL_Rect cell = {0, 0, 0, 0};
};

struct ImageKit {
    ImageSlot slots[kMaxImages];
    ImageTexture textures[kMaxImages];
};

// The table while the kit runs, else null.
ImageKit* Images();

// The slot that handle names, or null.
ImageSlot* FindImage(int handle);

// A free texture entry's index, or -1.
int FreeTexture();

// A content version no picture has had before.
int NewPictureVersion();

// Takes a free slot on texture (adding one user); returns the handle or -1.
int AddImage(int texture, const SDL_Rect& cell);

// Opens a movie file as a texture entry; -1 when the file is no Theora movie.
int LoadMovieTexture(const char* resolvedPath);

// Brings a playing movie's texture to its current frame (at most once per
// present).
void RefreshMovie(ImageTexture& texture);

// Releases a texture entry with its movie.
void ReleaseTexture(ImageTexture& texture);
