// sdl_sound_decode.h -- turns a WAV or Ogg Vorbis file into the mixer's
// format (44.1 kHz, signed 16-bit, stereo) in one piece of memory.
#pragma once

#include <cstdint>

// The format every loaded sound is kept in, whether a device is open or not.
constexpr int SoundRate = 44100;
constexpr int SoundChannels = 2;
constexpr int SoundFrameBytes = 4;

// Decodes the file at resolvedPath (a WAV or an Ogg Vorbis file, told apart by
// its first bytes). Returns 0 with *pcm (SDL_malloc'd, owned by the caller)
// and *bytes; -1 for a missing, damaged, empty or non-audio file.
int DecodeSoundFile(const char* resolvedPath, uint8_t** pcm, uint32_t* bytes);
