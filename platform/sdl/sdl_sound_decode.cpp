// sdl_sound_decode.cpp -- decodes WAV and Ogg Vorbis key sounds whole into
// memory and hands the samples to the one conversion to the mix format.
#include "platform/sdl/sdl_sound_decode.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/media_head.h"
#include "platform/common/regular_file.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_sound_convert.h"

namespace {

// What the game's thread reads of a file to check it: a whole key sound most
// often, and always more than the longest first page of an Ogg stream. A
// larger file is read by the decoding.
constexpr long long kHeadBytes = 64 << 10;

// A small Ogg file in memory as vorbisfile reads it, from the start on.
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

size_t StreamRead(void* dest, size_t size, size_t count, void* stream) {
    return std::fread(dest, size, count, static_cast<FILE*>(stream));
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

// A file whose header has been checked: its bytes when it is small, else
// what names it, to be read again by the decoding.
struct SoundSource {
    bool vorbis;
    WavHead wav;  // of a WAV file
    std::vector<unsigned char> data;
    std::string path;
    struct stat checked;  // the file as it was checked
};

namespace {

// Checks the first page of the stream (data: the head of the file): whole,
// with a good checksum, holding a Vorbis identification header with channels
// and a rate. The comment and setup headers are read by the decoding, which
// does the costly part of the opening off the game's thread.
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

// Mixes every channel of a WAV file of more than two into 16-bit stereo at
// its own rate, with SDL's weights for each layout (rear, centre and LFE
// shared out between the sides), a piece at a time. Returns 0 with *stereo
// (SDL_malloc'd), or -1.
int MixToStereo(const SDL_AudioSpec& format, const Uint8* samples, long long frames,
                int16_t** stereo) {
    *stereo = nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          kSoundChannels, format.freq) <= 0) {
        return -1;
    }
    const long long frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    constexpr long long kPiece = 4096;
    auto* out = static_cast<int16_t*>(SDL_malloc(static_cast<size_t>(frames) * kSoundFrameBytes));
    auto* work = static_cast<Uint8*>(
        SDL_malloc(static_cast<size_t>(kPiece * frameBytes) * static_cast<size_t>(cvt.len_mult)));
    int status = out && work ? 0 : -1;
    for (long long at = 0; status == 0 && at < frames; at += kPiece) {
        const long long piece = frames - at < kPiece ? frames - at : kPiece;
        std::memcpy(work, samples + at * frameBytes, static_cast<size_t>(piece * frameBytes));
        cvt.buf = work;
        cvt.len = static_cast<int>(piece * frameBytes);
        if (SDL_ConvertAudio(&cvt) != 0 || cvt.len_cvt != piece * kSoundFrameBytes) {
            status = -1;
            break;
        }
        std::memcpy(out + at * kSoundChannels, work, static_cast<size_t>(cvt.len_cvt));
    }
    SDL_free(work);
    if (status != 0) {
        SDL_free(out);
        return -1;
    }
    *stereo = out;
    return 0;
}

// What SDL's WAV loader is given of a file, in memory or open: its bytes up to
// the end of the samples kept, the data chunk's length cut to match, so that
// no decoding works through hours of samples to keep twenty minutes.
struct WavPart {
    const unsigned char* bytes;  // the file in memory, or null to read fd
    int fd;
    long long end;
    long long at;
    long long lengthAt;  // where the data chunk's length is; -1 when it stands
    unsigned char length[4];
};

WavPart& PartOf(SDL_RWops* stream) { return *static_cast<WavPart*>(stream->hidden.unknown.data1); }

Sint64 PartSize(SDL_RWops* stream) { return PartOf(stream).end; }

Sint64 PartSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    WavPart& part = PartOf(stream);
    const long long from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? part.at : part.end;
    if (from + offset < 0) return SDL_SetError("seek before the start of a WAV file");
    part.at = from + offset;
    return part.at;
}

size_t PartRead(SDL_RWops* stream, void* dest, size_t size, size_t count) {
    WavPart& part = PartOf(stream);
    if (size == 0 || part.at >= part.end) return 0;
    size_t items = static_cast<size_t>(part.end - part.at) / size;
    if (items > count) items = count;
    const long long got = static_cast<long long>(items * size);
    auto* out = static_cast<unsigned char*>(dest);
    if (part.bytes) {
        std::memcpy(out, part.bytes + part.at, static_cast<size_t>(got));
    } else if (ReadFileAt(part.fd, part.at, out, static_cast<size_t>(got)) != 0) {
        return 0;
    }
    for (long long i = 0; part.lengthAt >= 0 && i < 4; ++i) {
        const long long at = part.lengthAt + i - part.at;
        if (at >= 0 && at < got) out[at] = part.length[i];
    }
    part.at += got;
    return items;
}

size_t PartWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int PartClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

// SDL's loader reads the samples as they are in the file (it decodes the
// compressed encodings); then converts. The file's bytes are in memory, or
// read from fd.
int DecodeWav(const SoundSource& source, int fd, uint8_t** pcm, uint32_t* bytes) {
    const WavHead& wav = source.wav;
    const bool inMemory = source.path.empty();
    WavPart part{};
    part.bytes = inMemory ? source.data.data() : nullptr;
    part.fd = fd;
    part.end = inMemory ? static_cast<long long>(source.data.size()) : source.checked.st_size;
    part.lengthAt = -1;
    // Frames at the file's rate that still fit in the longest sound; SDL is
    // given a frame or a block more.
    const long long longest = kMaxSoundFrames * wav.rate / kSoundRate + 1;
    const long long kept = WavBytesForFrames(wav, longest + 1);
    if (kept < wav.dataBytes) {
        part.lengthAt = wav.dataAt - 4;
        for (int i = 0; i < 4; ++i) part.length[i] = static_cast<unsigned char>(kept >> (8 * i));
        if (part.end > wav.dataAt + kept) part.end = wav.dataAt + kept;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return -1;
    stream->size = PartSize;
    stream->seek = PartSeek;
    stream->read = PartRead;
    stream->write = PartWrite;
    stream->close = PartClose;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &part;
    SDL_AudioSpec format;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(stream, 1, &format, &samples, &length)) return -1;
    SampleType type;
    const int channels = format.channels;
    const long long frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * channels;
    int status = -1;
    if (WavSampleType(format.format, &type) == 0 && frameBytes > 0 && format.freq > 0) {
        long long frames = length / frameBytes;
        if (frames > longest) frames = longest;  // as much as is worth converting
        if (channels <= kSoundChannels) {
            SourcePcm pcmIn{samples, type, channels, channels - 1, format.freq, frames};
            status = SdlConvertToMixFormat(pcmIn, pcm, bytes);
        } else {
            int16_t* stereo = nullptr;
            if (frames > 0 && MixToStereo(format, samples, frames, &stereo) == 0) {
                SourcePcm pcmIn{stereo, SampleType::S16, kSoundChannels, 1, format.freq, frames};
                status = SdlConvertToMixFormat(pcmIn, pcm, bytes);
            }
            SDL_free(stereo);
        }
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
        status = SdlConvertToMixFormat(pcmIn, pcm, bytes);
    }
    SDL_free(out);
    return status;
}

// Decodes an Ogg Vorbis stream read from the start to the end, never seeking:
// vorbisfile then does not hunt through the whole file for its last page,
// which for a file of a few good pages and megabytes of anything else takes
// minutes.
int DecodeVorbisStream(void* stream, size_t (*read)(void*, size_t, size_t, void*), uint8_t** pcm,
                       uint32_t* bytes) {
    ov_callbacks callbacks{read, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    if (ov_open_callbacks(stream, &vf, nullptr, 0, callbacks) != 0) return -1;
    int status = DecodeVorbis(vf, pcm, bytes);
    ov_clear(&vf);
    return status;
}

// Opens the file checked, when it is still that file: -1 otherwise.
int OpenCheckedFile(const SoundSource& source) {
    const int fd = OpenRegularFile(source.path.c_str());
    if (fd < 0) return -1;
    struct stat now;
    const struct stat& then = source.checked;
    if (fstat(fd, &now) == 0 && now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
        now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
        now.st_mtim.tv_nsec == then.st_mtim.tv_nsec) {
        return fd;
    }
    close(fd);
    return -1;
}

// Decodes a file too large to have been read whole by the check.
int DecodeFromFile(const SoundSource& source, uint8_t** pcm, uint32_t* bytes) {
    const int fd = OpenCheckedFile(source);
    if (fd < 0) return -1;
    int status = -1;
    if (!source.vorbis) {
        status = DecodeWav(source, fd, pcm, bytes);
        close(fd);
    } else if (FILE* stream = fdopen(fd, "rb")) {
        status = DecodeVorbisStream(stream, StreamRead, pcm, bytes);
        std::fclose(stream);
    } else {
        close(fd);
    }
    return status;
}

}  // namespace

int SdlOpenSoundSource(const char* resolvedPath, SoundSource** source) {
    *source = nullptr;
    long long size = 0;
    const int fd = OpenRegularFile(resolvedPath, &size);
    if (fd < 0) return -1;
    // The first bytes tell the kind; a file that is neither kind, or whose
    // header is broken, is refused before any more of it is read.
    auto* opened = new SoundSource{};
    std::vector<unsigned char>& head = opened->data;
    int status = -1;
    if (size > 0 && size <= kMaxSoundFileBytes) {
        head.resize(static_cast<size_t>(size < kHeadBytes ? size : kHeadBytes));
        if (ReadFileAt(fd, 0, head.data(), head.size()) != 0) head.clear();
    }
    if (head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
        std::memcmp(head.data() + 8, "WAVE", 4) == 0) {
        status = ReadWavHead(fd, size, head.data(), head.size(), &opened->wav);
    } else if (head.size() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) {
        opened->vorbis = true;
        status = CheckVorbisHeader(head.data(), head.size());
    }
    if (status == 0 && size > kHeadBytes) {
        // Read again by the decoding, as long as it is still this file.
        head = std::vector<unsigned char>();
        opened->path = resolvedPath;
        if (fstat(fd, &opened->checked) != 0) status = -1;
    }
    close(fd);
    if (status != 0) {
        delete opened;
        return -1;
    }
    *source = opened;
    return 0;
}

int SdlDecodeSoundSource(SoundSource* source, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    int status = -1;
    if (!source->path.empty()) {
        status = DecodeFromFile(*source, pcm, bytes);
    } else if (!source->vorbis) {
        status = DecodeWav(*source, -1, pcm, bytes);
    } else {
        MemoryFile memory{source->data.data(), source->data.size(), 0};
        status = DecodeVorbisStream(&memory, MemoryRead, pcm, bytes);
    }
    SdlCloseSoundSource(source);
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

void SdlCloseSoundSource(SoundSource* source) { delete source; }
