// sdl_sound_convert.cpp -- brings decoded samples of any WAV or Ogg Vorbis
// format to the mixer's 44.1 kHz signed 16-bit stereo: one pass for the
// bits and channels, libsoxr for the rate.
#include "platform/sdl/sdl_sound_convert.h"

#include <SDL.h>
#include <soxr.h>

#include <cstring>

#include "platform/sdl/sdl_sound.h"

namespace {

inline int16_t To16(uint8_t s) { return static_cast<int16_t>((s - 128) * 256); }
inline int16_t To16(int16_t s) { return s; }
inline int16_t To16(int32_t s) { return static_cast<int16_t>(s >> 16); }
inline int16_t To16(float x) {
    // Written so that NaN from a broken packet also ends as a defined sample.
    x = x >= -1.0f ? x : -1.0f;
    x = x <= 1.0f ? x : 1.0f;
    return static_cast<int16_t>(x * 32767.0f);
}

// Writes the left channel (destChannels 1) or the left and right channels
// (destChannels 2) of the first frames frames as 16-bit samples.
template <typename Sample>
void NarrowFrom(const SourcePcm& source, long long frames, int16_t* dest, int destChannels) {
    const Sample* in = static_cast<const Sample*>(source.samples);
    const long long stride = source.channels;
    const int right = source.rightChannel;
    if (destChannels == 1) {
        for (long long i = 0; i < frames; ++i) dest[i] = To16(in[i * stride]);
        return;
    }
    for (long long i = 0; i < frames; ++i) {
        dest[2 * i] = To16(in[i * stride]);
        dest[2 * i + 1] = To16(in[i * stride + right]);
    }
}

void Narrow(const SourcePcm& source, long long frames, int16_t* dest, int destChannels) {
    switch (source.type) {
        case SampleType::U8:
            NarrowFrom<uint8_t>(source, frames, dest, destChannels);
            break;
        case SampleType::S16:
            NarrowFrom<int16_t>(source, frames, dest, destChannels);
            break;
        case SampleType::S32:
            NarrowFrom<int32_t>(source, frames, dest, destChannels);
            break;
        case SampleType::F32:
            NarrowFrom<float>(source, frames, dest, destChannels);
            break;
    }
}

// Changes the rate of 16-bit samples to the mix rate. The filter keeps the
// band flat up to about nine tenths of the source's Nyquist frequency, where
// the highs of hi-hats and cymbals are, and stops the mirror images above it,
// which linear interpolation lets through as a hiss on 11 and 22 kHz key
// sounds. Returns 0 with *done frames written.
int Resample(const int16_t* in, long long frames, int channels, long rate, int16_t* out,
             long long capacity, long long* done) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    // No dither: it is random, and a file must give the same samples every time.
    io.flags |= SOXR_NO_DITHER;
    // libsoxr's own band for this quality: a narrower one saves little of
    // the work and dulls the sound.
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    soxr_runtime_spec_t runtime = soxr_runtime_spec(1);  // the kit runs its own threads
    size_t written = 0;
    soxr_error_t error =
        soxr_oneshot(static_cast<double>(rate), kSoundRate, static_cast<unsigned>(channels), in,
                     static_cast<size_t>(frames), nullptr, out, static_cast<size_t>(capacity),
                     &written, &io, &quality, &runtime);
    if (error) return -1;
    *done = static_cast<long long>(written);
    return 0;
}

// Spreads mono samples over both channels, in place from the end.
void MonoToStereo(int16_t* samples, long long frames) {
    for (long long i = frames - 1; i >= 0; --i) {
        int16_t s = samples[i];
        samples[2 * i] = s;
        samples[2 * i + 1] = s;
    }
}

}  // namespace

int SdlConvertToMixFormat(const SourcePcm& source, uint8_t** out, uint32_t* outBytes) {
    *out = nullptr;
    *outBytes = 0;
    if (!source.samples || source.channels < 1 || source.rate <= 0 || source.frames < 0 ||
        source.rightChannel < 0 || source.rightChannel >= source.channels) {
        return -1;
    }
    // Only what fits in the longest sound once at the mix rate is kept.
    long long frames = source.frames;
    const long long longest = kMaxSoundFrames * source.rate / kSoundRate + 1;
    if (frames > longest) frames = longest;
    if (frames == 0) return 0;

    if (source.rate == kSoundRate) {
        auto* dest =
            static_cast<int16_t*>(SDL_malloc(static_cast<size_t>(frames) * kSoundFrameBytes));
        if (!dest) return -1;
        Narrow(source, frames, dest, kSoundChannels);
        *out = reinterpret_cast<uint8_t*>(dest);
        *outBytes = static_cast<uint32_t>(frames * kSoundFrameBytes);
        return 0;
    }

    // Bits and channels first, at the source's rate (a mono sound stays mono
    // through the resampler, which costs half as much).
    const int channels = source.channels == 1 ? 1 : 2;
    const int16_t* narrow = static_cast<const int16_t*>(source.samples);
    int16_t* narrowed = nullptr;
    if (source.type != SampleType::S16 || source.channels != channels ||
        (channels == 2 && source.rightChannel != 1)) {
        narrowed = static_cast<int16_t*>(
            SDL_malloc(static_cast<size_t>(frames) * static_cast<size_t>(channels) * 2));
        if (!narrowed) return -1;
        Narrow(source, frames, narrowed, channels);
        narrow = narrowed;
    }
    long long capacity = frames * kSoundRate / source.rate + 1;
    if (capacity > kMaxSoundFrames) capacity = kMaxSoundFrames;
    auto* dest =
        static_cast<int16_t*>(SDL_malloc(static_cast<size_t>(capacity) * kSoundFrameBytes));
    long long done = 0;
    int status = dest ? Resample(narrow, frames, channels, source.rate, dest, capacity, &done) : -1;
    SDL_free(narrowed);
    if (status != 0 || done == 0) {
        SDL_free(dest);
        return status;
    }
    if (channels == 1) MonoToStereo(dest, done);
    const uint32_t bytes = static_cast<uint32_t>(done * kSoundFrameBytes);
    // Give back what the estimate of the length left unused, when that is
    // worth a copy (the estimate is mostly a frame or two over).
    if (capacity - done > capacity / 8) {
        if (void* exact = SDL_realloc(dest, bytes)) dest = static_cast<int16_t*>(exact);
    }
    *out = reinterpret_cast<uint8_t*>(dest);
    *outBytes = bytes;
    return 0;
}
