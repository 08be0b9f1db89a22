// sdl_sound_decode.h -- turns a WAV or Ogg Vorbis file into the mix format in
// one piece of memory, in two steps: opening checks the file on the game's
// thread, decoding may run on any thread.
#pragma once

#include <cstdint>

// A sound file whose header has been checked.
struct SoundSource;

// Checks the file at resolvedPath: a WAV or an Ogg Vorbis file, told apart by
// its first bytes, with a sound header. Reads its first bytes (the whole of a
// small file) and, in a WAV file, the chunk headers, no more. Returns 0 with
// *source (owned by the caller), or -1 for a missing, damaged, empty or
// non-audio file.
int SdlOpenSoundSource(const char* resolvedPath, SoundSource** source);

// Decodes the sound (reading a larger file again, which fails when it has
// changed since its check; of a WAV file no more samples than the longest
// sound keeps) and releases the source. Returns 0 with *pcm (SDL_malloc'd,
// owned by the caller) and *bytes; -1, with *pcm null, when not one whole
// sample decodes.
int SdlDecodeSoundSource(SoundSource* source, uint8_t** pcm, uint32_t* bytes);

// Releases a source without decoding it.
void SdlCloseSoundSource(SoundSource* source);
