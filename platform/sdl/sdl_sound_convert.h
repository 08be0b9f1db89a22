// sdl_sound_convert.h -- the one way from a decoded WAV or Ogg Vorbis sound to
// the mixer's format: bits, channels, then rate.
#pragma once

#include <cstdint>

// The format every loaded sound is kept in, whether a device is open or not.
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
constexpr int kSoundFrameBytes = 4;

// Bounds that keep a broken or absurd file from asking for gigabytes: no key
// sound or background track comes near them.
constexpr long long kMaxSoundFrames = static_cast<long long>(kSoundRate) * 60 * 20;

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

// Converts the samples into the mixer's format: the left and right channels
// to signed 16 bits, then to 44.1 kHz through libsoxr, a mono sound on both
// sides. Returns 0 with *out (SDL_malloc'd, owned by the caller; null when
// there are no frames) and *outBytes, or -1 (bad format, no memory).
int ConvertToMixFormat(const SourcePcm& source, uint8_t** out, uint32_t* outBytes);
