// sdl_sound_decode.cpp -- decodes WAV and Ogg Vorbis key sounds whole into
// memory and hands the samples to the one conversion to the mixer's format.
#include "platform/sdl/sdl_sound_decode.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/common/regular_file.h"
#include "platform/sdl/sdl_sound_convert.h"

namespace {

// A bound that keeps a broken or absurd file from asking for gigabytes: no key
// sound or background track comes near it.
constexpr long long kMaxFileBytes = 256LL << 20;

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

inline uint32_t LittleEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// The WAV encodings SDL's loader decodes: PCM, IEEE float, MS and IMA ADPCM,
// A-law, mu-law, and the extensible header that wraps them.
bool KnownWavEncoding(uint32_t tag) {
    return tag == 1 || tag == 3 || tag == 2 || tag == 0x11 || tag == 6 || tag == 7 || tag == 0xFFFE;
}

// Checks the chunks of a RIFF/WAVE file: a whole format chunk of a known
// encoding with channels and a rate, followed by a data chunk that holds at
// least one byte. The samples themselves are left to the decoding.
int CheckWavHeader(const uint8_t* data, size_t size) {
    bool format = false;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const size_t length = LittleEndian(chunk + 4, 4);
        const size_t inFile = size - at - 8 < length ? size - at - 8 : length;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (inFile < 16) return -1;
            format = KnownWavEncoding(LittleEndian(chunk + 8, 2)) &&
                     LittleEndian(chunk + 10, 2) > 0 && LittleEndian(chunk + 12, 4) > 0;
            if (!format) return -1;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return format && inFile > 0 ? 0 : -1;
        }
        at += 8 + length + (length & 1);  // chunks start on even offsets
    }
    return -1;
}

// Vorbis channel orders put front right at 1 for two and four channels and
// at 2 for three and five to eight; wider files play their front pair.
inline int RightChannel(int channels) {
    if (channels <= 1) return 0;
    return channels == 2 || channels == 4 ? 1 : 2;
}

// WAV sample formats as SDL's loader gives them (24-bit as 32, compressed
// encodings as 16); -1 for any other.
int WavSampleType(SDL_AudioFormat format, SampleType* type) {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "WAV samples are little-endian");
    switch (format) {
        case AUDIO_U8:
            *type = SampleType::U8;
            return 0;
        case AUDIO_S16LSB:
            *type = SampleType::S16;
            return 0;
        case AUDIO_S32LSB:
            *type = SampleType::S32;
            return 0;
        case AUDIO_F32LSB:
            *type = SampleType::F32;
            return 0;
        default:
            return -1;
    }
}

}  // namespace

// The file's bytes, its header checked.
struct SoundSource {
    bool vorbis;
    std::vector<unsigned char> data;
    MemoryFile memory;
};

namespace {

// Checks the first page of the stream: whole, with a good checksum, holding a
// Vorbis identification header with channels and a rate. The comment and
// setup headers are read by the decoding, which does the costly part of the
// opening off the game's thread.
int CheckVorbisHeader(const uint8_t* data, size_t size) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    size_t fed = 0;
    int found = 0;
    // Feeds the file a piece at a time until the first page is whole.
    while ((found = ogg_sync_pageout(&sync, &page)) == 0 && fed < size) {
        const size_t piece = size - fed < 4096 ? size - fed : 4096;
        char* buffer = ogg_sync_buffer(&sync, static_cast<long>(piece));
        if (!buffer) break;
        std::memcpy(buffer, data + fed, piece);
        ogg_sync_wrote(&sync, static_cast<long>(piece));
        fed += piece;
    }
    int status = -1;
    if (found == 1 && ogg_page_bos(&page)) {
        ogg_stream_state stream;
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_packet packet;
        vorbis_info info;
        vorbis_info_init(&info);
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        if (ogg_stream_pagein(&stream, &page) == 0 && ogg_stream_packetout(&stream, &packet) == 1 &&
            vorbis_synthesis_idheader(&packet) &&
            vorbis_synthesis_headerin(&info, &comment, &packet) == 0 && info.channels > 0 &&
            info.rate > 0) {
            status = 0;
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        ogg_stream_clear(&stream);
    }
    ogg_sync_clear(&sync);
    return status;
}

// SDL's loader reads the samples as they are in the file (it decodes the
// compressed encodings); then converts.
int DecodeWav(const SoundSource& source, uint8_t** pcm, uint32_t* bytes) {
    SDL_RWops* stream =
        SDL_RWFromConstMem(source.memory.data, static_cast<int>(source.memory.size));
    if (!stream) return -1;
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &format, &samples, &length)) return -1;
    SampleType type;
    const int channels = format.channels;
    const long long frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * channels;
    int status = -1;
    if (WavSampleType(format.format, &type) == 0 && frameBytes > 0 && format.freq > 0) {
        SourcePcm pcmIn{
            samples, type, channels, channels > 1 ? 1 : 0, format.freq, length / frameBytes};
        status = ConvertToMixFormat(pcmIn, pcm, bytes);
    }
    SDL_FreeWAV(samples);
    return status;
}

// Decodes into interleaved floats: one channel for a mono file, else the
// front pair; then converts.
int DecodeVorbis(OggVorbis_File& vf, uint8_t** pcm, uint32_t* bytes) {
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate <= 0 || info->channels <= 0) return -1;
    const long rate = info->rate;
    const int channels = info->channels == 1 ? 1 : 2;
    // Frames at the file's rate that still fit once converted to the mix rate.
    const long long longest = kMaxSoundFrames * rate / kSoundRate + 1;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    long long capacity = total > 0 ? total : rate;
    if (capacity > longest) capacity = longest;
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels);
    auto* out = static_cast<float*>(SDL_malloc(static_cast<size_t>(capacity) * frameBytes));
    long long frames = 0;
    bool broken = out == nullptr;
    while (!broken) {
        float** planes = nullptr;
        int link = 0;
        long got = ov_read_float(&vf, &planes, 4096, &link);
        if (got == OV_HOLE) continue;  // a gap in the data: play on after it
        if (got <= 0) break;           // the end, or damage: keep what decoded before it
        vorbis_info* linkInfo = ov_info(&vf, link);
        if (!linkInfo || linkInfo->channels <= 0) break;
        if (frames + got > capacity && capacity < longest) {
            long long grown = capacity * 2 < frames + got ? frames + got : capacity * 2;
            if (grown > longest) grown = longest;
            auto* larger =
                static_cast<float*>(SDL_realloc(out, static_cast<size_t>(grown) * frameBytes));
            if (!larger) break;
            out = larger;
            capacity = grown;
        }
        if (frames + got > capacity) got = static_cast<long>(capacity - frames);  // keep what fits
        if (got == 0) break;
        const float* left = planes[0];
        float* dest = out + frames * channels;
        if (channels == 1) {
            std::memcpy(dest, left, sizeof(float) * static_cast<size_t>(got));
        } else {
            const float* right = planes[RightChannel(linkInfo->channels)];
            for (long i = 0; i < got; ++i) {
                dest[2 * i] = left[i];
                dest[2 * i + 1] = right[i];
            }
        }
        frames += got;
    }
    int status = -1;
    if (out) {
        SourcePcm pcmIn{out, SampleType::F32, channels, channels - 1, rate, frames};
        status = ConvertToMixFormat(pcmIn, pcm, bytes);
    }
    SDL_free(out);
    return status;
}

}  // namespace

int OpenSoundSource(const char* resolvedPath, const struct stat* named, SoundSource** source) {
    *source = nullptr;
    auto* opened = new SoundSource{};
    if (ReadRegularFile(resolvedPath, named, kMaxFileBytes, opened->data) != 0) {
        CloseSoundSource(opened);
        return -1;
    }
    const size_t size = opened->data.size();
    const uint8_t* bytes = opened->data.data();
    opened->memory = MemoryFile{bytes, size, 0};
    int status = -1;
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        status = CheckWavHeader(bytes, size);
    } else if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
        opened->vorbis = true;
        status = CheckVorbisHeader(bytes, size);
    }
    if (status != 0) {
        CloseSoundSource(opened);
        return -1;
    }
    *source = opened;
    return 0;
}

int DecodeSoundSource(SoundSource* source, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    int status = -1;
    if (!source->vorbis) {
        status = DecodeWav(*source, pcm, bytes);
    } else {
        ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
        OggVorbis_File vf;
        if (ov_open_callbacks(&source->memory, &vf, nullptr, 0, callbacks) == 0) {
            status = DecodeVorbis(vf, pcm, bytes);
            ov_clear(&vf);
        }
    }
    CloseSoundSource(source);
    // A file without a single whole sample (cut inside its first page, say)
    // counts as damaged.
    if (status == 0 && *bytes == 0) status = -1;
    if (status != 0) {
        SDL_free(*pcm);
        *pcm = nullptr;
        *bytes = 0;
    }
    return status;
}

void CloseSoundSource(SoundSource* source) {
    if (!source) return;
    delete source;
}

int DecodeSoundFile(const char* resolvedPath, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    SoundSource* source = nullptr;
    if (OpenSoundSource(resolvedPath, nullptr, &source) != 0) return -1;
    return DecodeSoundSource(source, pcm, bytes);
}
