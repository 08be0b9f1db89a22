// sdl_sound_decode.cpp -- decodes WAV and Ogg Vorbis key sounds whole into
// memory and hands the samples to the one conversion to the mixer's format.
#include "platform/sdl/sdl_sound_decode.h"

#include <SDL.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/regular_file.h"
#include "platform/sdl/sdl_sound_convert.h"

namespace {

// A bound that keeps a broken or absurd file from asking for gigabytes: no key
// sound or background track comes near it.
constexpr long long kMaxFileBytes = 256LL << 20;

// What the game's thread reads of a file to check it: a whole key sound most
// often, and always more than the longest first page of an Ogg stream. A
// larger file is read by the decoding.
constexpr long long kHeadBytes = 64 << 10;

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

// Reads count bytes at offset of the file into bytes (resized to them).
int ReadAt(int fd, long long offset, long long count, std::vector<unsigned char>& bytes) {
    bytes.resize(static_cast<size_t>(count));
    return ReadFileAt(fd, offset, bytes.data(), bytes.size());
}

// An open file seen through a window, first its head, then a few KiB where
// the header checks look: they read no more of a file than that.
struct FileWindow {
    int fd;
    long long size;
    long long at;  // where bytes start in the file
    std::vector<unsigned char> bytes;
};

// The count bytes (a few) at offset, read into the window when outside it;
// null past the end of the file or when the read fails.
const uint8_t* BytesAt(FileWindow& file, long long offset, long long count) {
    if (offset < 0 || offset + count > file.size) return nullptr;
    if (offset < file.at || offset + count > file.at + static_cast<long long>(file.bytes.size())) {
        constexpr long long kWindowBytes = 4 << 10;
        const long long rest = file.size - offset;
        if (ReadAt(file.fd, offset, rest < kWindowBytes ? rest : kWindowBytes, file.bytes) != 0) {
            file.bytes.clear();
            return nullptr;
        }
        file.at = offset;
    }
    return file.bytes.data() + (offset - file.at);
}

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
// least one byte, within the first thousand chunks (a real file has a
// handful before its samples). Reads the chunk headers only; the samples
// themselves are left to the decoding.
int CheckWavHeader(FileWindow& file) {
    bool format = false;
    long long at = 12;
    for (int chunks = 0; chunks < 1000 && at + 8 <= file.size; ++chunks) {
        const uint8_t* chunk = BytesAt(file, at, 8);
        if (!chunk) return -1;
        const long long length = LittleEndian(chunk + 4, 4);
        const long long inFile = file.size - at - 8 < length ? file.size - at - 8 : length;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (inFile < 16 || !(chunk = BytesAt(file, at, 24))) return -1;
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

// A file whose header has been checked: its bytes when it is small, else
// what names it, to be read again by the decoding.
struct SoundSource {
    bool vorbis;
    std::vector<unsigned char> data;
    MemoryFile memory;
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

// SDL's loader reads the samples as they are in the file (it decodes the
// compressed encodings); then converts. Closes the stream.
int DecodeWav(SDL_RWops* stream, uint8_t** pcm, uint32_t* bytes) {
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
        long long frames = length / frameBytes;
        if (channels <= kSoundChannels) {
            SourcePcm pcmIn{samples, type, channels, channels - 1, format.freq, frames};
            status = ConvertToMixFormat(pcmIn, pcm, bytes);
        } else {
            // Only what fits in the longest sound is worth mixing.
            const long long longest = kMaxSoundFrames * format.freq / kSoundRate + 1;
            if (frames > longest) frames = longest;
            int16_t* stereo = nullptr;
            if (frames > 0 && MixToStereo(format, samples, frames, &stereo) == 0) {
                SourcePcm pcmIn{stereo, SampleType::S16, kSoundChannels, 1, format.freq, frames};
                status = ConvertToMixFormat(pcmIn, pcm, bytes);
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
        status = ConvertToMixFormat(pcmIn, pcm, bytes);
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

// Opens the file checked, when it is still that file.
FILE* OpenCheckedFile(const SoundSource& source) {
    int fd = OpenRegularFile(source.path.c_str(), nullptr, nullptr);
    if (fd < 0) return nullptr;
    struct stat now;
    const struct stat& then = source.checked;
    FILE* stream = nullptr;
    if (fstat(fd, &now) == 0 && now.st_dev == then.st_dev && now.st_ino == then.st_ino &&
        now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec &&
        now.st_mtim.tv_nsec == then.st_mtim.tv_nsec) {
        stream = fdopen(fd, "rb");
    }
    if (!stream) close(fd);
    return stream;
}

// Decodes a file too large to have been read whole by the check.
int DecodeFromFile(const SoundSource& source, uint8_t** pcm, uint32_t* bytes) {
    FILE* stream = OpenCheckedFile(source);
    if (!stream) return -1;
    if (!source.vorbis) return DecodeWav(SDL_RWFromFP(stream, SDL_TRUE), pcm, bytes);
    int status = DecodeVorbisStream(stream, StreamRead, pcm, bytes);
    std::fclose(stream);
    return status;
}

}  // namespace

int OpenSoundSource(const char* resolvedPath, const struct stat* named, SoundSource** source) {
    *source = nullptr;
    struct stat asked;
    if (!named) {
        if (stat(resolvedPath, &asked) != 0) return -1;
        named = &asked;
    }
    long long size = 0;
    const int fd = OpenRegularFile(resolvedPath, named, &size);
    if (fd < 0) return -1;
    // The first bytes tell the kind; a file that is neither kind, or whose
    // header is broken, is refused before any more of it is read.
    FileWindow file{fd, size, 0, {}};
    bool vorbis = false;
    int status = -1;
    if (size > 0 && size <= kMaxFileBytes &&
        ReadAt(fd, 0, size < kHeadBytes ? size : kHeadBytes, file.bytes) == 0) {
        const uint8_t* head = file.bytes.data();
        const size_t headSize = file.bytes.size();
        if (headSize >= 12 && std::memcmp(head, "RIFF", 4) == 0 &&
            std::memcmp(head + 8, "WAVE", 4) == 0) {
            status = CheckWavHeader(file);
        } else if (headSize >= 4 && std::memcmp(head, "OggS", 4) == 0) {
            vorbis = true;
            status = CheckVorbisHeader(head, headSize);
        }
    }
    close(fd);
    if (status != 0) return -1;
    auto* opened = new SoundSource{};
    opened->vorbis = vorbis;
    if (size <= kHeadBytes) {
        // The window never moved: it holds the whole file.
        opened->data = std::move(file.bytes);
        opened->memory = MemoryFile{opened->data.data(), opened->data.size(), 0};
    } else {
        opened->path = resolvedPath;
        opened->checked = *named;
        opened->checked.st_size = static_cast<off_t>(size);
    }
    *source = opened;
    return 0;
}

int DecodeSoundSource(SoundSource* source, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    int status = -1;
    if (!source->path.empty()) {
        status = DecodeFromFile(*source, pcm, bytes);
    } else if (!source->vorbis) {
        MemoryFile& file = source->memory;
        status = DecodeWav(SDL_RWFromConstMem(file.data, static_cast<int>(file.size)), pcm, bytes);
    } else {
        status = DecodeVorbisStream(&source->memory, MemoryRead, pcm, bytes);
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
