// theora_movie.h -- decodes an Ogg Theora movie frame by frame into RGBA
// pictures, for the SDL kit's movie images.
#pragma once

struct TheoraMovie;

// Opens the movie at resolvedPath and reads its headers. nullptr when the
// file is not an Ogg Theora movie or is damaged.
TheoraMovie* SdlTheoraOpen(const char* resolvedPath);

// The picture size. Returns 0.
int SdlTheoraSize(const TheoraMovie* m, int* width, int* height);

// Decodes forward (only as far as needed) to the frame shown at millis since
// the start. Returns 1 with a new frame in *rgba (RGBA8888, width * height * 4
// bytes, rows top to bottom), 0 when the frame is unchanged (*rgba then holds
// the current frame, or null before the first), -1 for an error. An ended
// movie keeps its last frame.
int SdlTheoraFrameAt(TheoraMovie* m, int millis, const unsigned char** rgba);

// Closes the movie and frees its memory. Does nothing for nullptr.
void SdlTheoraClose(TheoraMovie* m);
