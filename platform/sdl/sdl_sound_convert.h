// sdl_sound_convert.h -- the one way from a decoded WAV or Ogg Vorbis sound to
// the mix format: bits, channels, then rate.
#pragma once

#include <cstdint>

enum class SampleType { U8, S16, S32, F32 };

// Interleaved samples as a decoder gives them, in native byte order.
struct SourcePcm {
    const void* samples;
    SampleType type;
    int channels;
    int rightChannel;  // the channel played on the right; the left is channel 0
    long rate;
    long long frames;
};

// Converts the samples into the mix format (sdl_sound.h): the left and right
// channels to signed 16 bits, then to 44.1 kHz through libsoxr, a mono sound
// on both sides; no more than the longest sound. Returns 0 with *out
// (SDL_malloc'd, owned by the caller; null when there are no frames) and
// *outBytes, or -1 (bad format, no memory).
int SdlConvertToMixFormat(const SourcePcm& source, uint8_t** out, uint32_t* outBytes);
