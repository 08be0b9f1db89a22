// sdl_sound_decode.cpp -- decodes WAV and Ogg Vorbis key sounds whole into
// the mixer's format, with one decode and at most one conversion.
#include "platform/sdl/sdl_sound_decode.h"

#include <SDL.h>
#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/common/regular_file.h"

namespace {

// Bounds that keep a broken or absurd file from asking for gigabytes: no key
// sound or background track comes near them.
constexpr long long MaxFileBytes = 256LL << 20;
constexpr long long MaxFrames = static_cast<long long>(SoundRate) * 60 * 20;

struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

size_t MemoryRead(void* dest, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    size_t items = (file->size - file->pos) / size;
    if (items > count) items = count;
    std::memcpy(dest, file->data + file->pos, items * size);
    file->pos += items * size;
    return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    long long base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<long long>(file->pos)
                                          : static_cast<long long>(file->size);
    long long target = base + offset;
    if (target < 0 || target > static_cast<long long>(file->size)) return -1;
    file->pos = static_cast<size_t>(target);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// Reads the whole file; size 0, or anything but a regular file, fails.
int ReadWholeFile(const char* path, std::unique_ptr<uint8_t[]>& data, size_t& size) {
    FILE* file = OpenRegularStream(path);
    if (!file) return -1;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > MaxFileBytes) {
        std::fclose(file);
        return -1;
    }
    size = static_cast<size_t>(info.st_size);
    data.reset(new uint8_t[size]);
    size_t got = std::fread(data.get(), 1, size, file);
    std::fclose(file);
    if (got != size) return -1;
    return 0;
}

// Converts interleaved PCM of any format SDL knows into the mixer's format.
// Takes nothing from data; *out is SDL_malloc'd.
int ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data,
                       uint32_t len, uint8_t** out, uint32_t* outLen) {
    SDL_AudioCVT cvt;
    if (channels <= 0 || rate <= 0 ||
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          SoundChannels, SoundRate) < 0) {
        return -1;
    }
    uint32_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint32_t>(channels);
    if (frameBytes == 0) return -1;
    len -= len % frameBytes;
    *out = nullptr;
    *outLen = 0;
    if (len == 0) return 0;
    unsigned long long need = static_cast<unsigned long long>(len) * cvt.len_mult;
    if (need > INT_MAX) return -1;
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(need)));
    if (!cvt.buf) return -1;
    std::memcpy(cvt.buf, data, len);
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SDL_free(cvt.buf);
        return -1;
    }
    uint32_t produced = cvt.needed ? static_cast<uint32_t>(cvt.len_cvt) : len;
    produced -= produced % SoundFrameBytes;
    if (produced == 0) {
        SDL_free(cvt.buf);
        return 0;
    }
    // Give back what a shrinking conversion left unused.
    if (produced < need / 2) {
        if (void* smaller = SDL_realloc(cvt.buf, produced)) cvt.buf = static_cast<Uint8*>(smaller);
    }
    *out = cvt.buf;
    *outLen = produced;
    return 0;
}

int DecodeWav(const uint8_t* data, size_t size, uint8_t** pcm, uint32_t* bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source) return -1;
    SDL_AudioSpec wavFormat;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wavFormat, &samples, &length)) return -1;
    int status = ConvertToMixFormat(wavFormat.format, wavFormat.channels, wavFormat.freq, samples,
                                    length, pcm, bytes);
    SDL_FreeWAV(samples);
    return status;
}

inline int16_t ToSample(float x) {
    // Written so that NaN from a broken packet also ends as a defined sample.
    x = x >= -1.0f ? x : -1.0f;
    x = x <= 1.0f ? x : 1.0f;
    return static_cast<int16_t>(x * 32767.0f);
}

// Vorbis channel orders put front right at 1 for two and four channels and
// at 2 for three and five to eight; wider files play their front pair.
inline int RightChannel(int channels) {
    if (channels <= 1) return 0;
    return channels == 2 || channels == 4 ? 1 : 2;
}

// Brings interleaved stereo to the mix rate by linear interpolation: a single
// cheap pass, where a windowed-sinc converter would cost more than the whole
// decode of a short key sound. *out is SDL_malloc'd.
int ResampleLinear(const int16_t* in, long long frames, long rate, uint8_t** out,
                   uint32_t* outBytes) {
    long long outFrames = (frames - 1) * SoundRate / rate + 1;
    if (outFrames > MaxFrames) outFrames = MaxFrames;
    auto* dest =
        static_cast<int16_t*>(SDL_malloc(static_cast<size_t>(outFrames) * SoundFrameBytes));
    if (!dest) return -1;
    // Source position in 32.32 fixed point.
    const unsigned long long step = (static_cast<unsigned long long>(rate) << 32) / SoundRate;
    unsigned long long position = 0;
    for (long long i = 0; i < outFrames; ++i, position += step) {
        long long at = static_cast<long long>(position >> 32);
        if (at >= frames) at = frames - 1;
        long long next = at + 1 < frames ? at + 1 : at;
        int fraction = static_cast<int>((position & 0xffffffffULL) >> 17);  // 15 bits
        for (int c = 0; c < SoundChannels; ++c) {
            int a = in[at * SoundChannels + c];
            int b = in[next * SoundChannels + c];
            dest[i * SoundChannels + c] = static_cast<int16_t>(a + (((b - a) * fraction) >> 15));
        }
    }
    *out = reinterpret_cast<uint8_t*>(dest);
    *outBytes = static_cast<uint32_t>(outFrames * SoundFrameBytes);
    return 0;
}

int DecodeVorbis(const uint8_t* data, size_t size, uint8_t** pcm, uint32_t* bytes) {
    MemoryFile memory{data, size, 0};
    ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) < 0) return -1;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate <= 0 || info->channels <= 0) {
        ov_clear(&vf);
        return -1;
    }
    const long rate = info->rate;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    long long capacity = total > 0 ? total : rate;
    if (capacity > MaxFrames) capacity = MaxFrames;
    auto* out = static_cast<int16_t*>(SDL_malloc(static_cast<size_t>(capacity) * SoundFrameBytes));
    long long frames = 0;
    bool broken = out == nullptr;
    while (!broken) {
        float** channels = nullptr;
        int link = 0;
        long got = ov_read_float(&vf, &channels, 4096, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: play on after it
        if (got < 0) {
            broken = true;
            break;
        }
        if (got == 0) break;
        vorbis_info* linkInfo = ov_info(&vf, link);
        if (!linkInfo || linkInfo->channels <= 0) {
            broken = true;
            break;
        }
        if (frames + got > capacity && capacity < MaxFrames) {
            long long grown = capacity * 2 < frames + got ? frames + got : capacity * 2;
            if (grown > MaxFrames) grown = MaxFrames;
            auto* larger = static_cast<int16_t*>(
                SDL_realloc(out, static_cast<size_t>(grown) * SoundFrameBytes));
            if (!larger) break;
            out = larger;
            capacity = grown;
        }
        if (frames + got > capacity) got = static_cast<long>(capacity - frames);  // keep what fits
        if (got == 0) break;
        const float* left = channels[0];
        const float* right = channels[RightChannel(linkInfo->channels)];
        int16_t* dest = out + frames * SoundChannels;
        for (long i = 0; i < got; ++i) {
            dest[2 * i] = ToSample(left[i]);
            dest[2 * i + 1] = ToSample(right[i]);
        }
        frames += got;
    }
    ov_clear(&vf);
    // A file cut short or damaged late keeps what decoded before the damage.
    if (frames == 0) {
        SDL_free(out);
        return -1;
    }
    uint32_t length = static_cast<uint32_t>(frames * SoundFrameBytes);
    if (rate == SoundRate) {
        if (frames < capacity) {
            if (void* exact = SDL_realloc(out, length)) out = static_cast<int16_t*>(exact);
        }
        *pcm = reinterpret_cast<uint8_t*>(out);
        *bytes = length;
        return 0;
    }
    int status = ResampleLinear(out, frames, rate, pcm, bytes);
    SDL_free(out);
    return status;
}

}  // namespace

int DecodeSoundFile(const char* resolvedPath, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    if (ReadWholeFile(resolvedPath, data, size) != 0) return -1;
    int status = -1;
    if (size >= 12 && std::memcmp(data.get(), "RIFF", 4) == 0 &&
        std::memcmp(data.get() + 8, "WAVE", 4) == 0) {
        status = DecodeWav(data.get(), size, pcm, bytes);
    } else if (size >= 4 && std::memcmp(data.get(), "OggS", 4) == 0) {
        status = DecodeVorbis(data.get(), size, pcm, bytes);
    }
    // A file without a single whole sample (cut inside its first page, say)
    // counts as damaged.
    if (status == 0 && *bytes == 0) {
        SDL_free(*pcm);
        *pcm = nullptr;
        status = -1;
    }
    return status;
}
