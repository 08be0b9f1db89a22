// sdl_sound_decode.h -- turns a WAV or Ogg Vorbis file into the mixer's
// format (44.1 kHz, signed 16-bit, stereo) in one piece of memory, in two
// steps: opening checks the file on the game's thread, decoding may run on
// any thread.
#pragma once

#include <sys/stat.h>

#include <cstdint>

// A sound file read into memory whose header has been checked.
struct SoundSource;

// Checks the file at resolvedPath: a WAV or an Ogg Vorbis file, told apart by
// its first bytes, with a sound header. Reads its first bytes (the whole of a
// small file) and, in a WAV file, the chunk headers, no more. named: what
// stat() just gave for that name, or null to ask here. Returns 0 with *source
// (owned by the caller), or -1 for a missing, damaged, empty or non-audio
// file.
int OpenSoundSource(const char* resolvedPath, const struct stat* named, SoundSource** source);

// Decodes the sound (reading a larger file again, which fails when it has
// changed since its check) and releases the source. Returns 0 with *pcm
// (SDL_malloc'd, owned by the caller) and *bytes; -1, with *pcm null, when not
// one whole sample decodes.
int DecodeSoundSource(SoundSource* source, uint8_t** pcm, uint32_t* bytes);

// Releases a source without decoding it.
void CloseSoundSource(SoundSource* source);

// Both steps at once, on this thread.
int DecodeSoundFile(const char* resolvedPath, uint8_t** pcm, uint32_t* bytes);
