// media_head.cpp -- telling images and movies by their signatures, and
// walking an image's or a WAV file's headers without reading its pixels or
// samples.
#include "platform/common/media_head.h"

#include <cstdint>
#include <cstring>

#include "platform/common/regular_file.h"

namespace {

// No picture of the game comes near 256 MB; a bigger file is no image.
constexpr long long kMaxImageFileBytes = (1LL << 28) - 1;
constexpr uint32_t kMaxSide = 32768;

// The file seen through a window of its bytes, so that a walk over many small
// chunks or a long run of fill bytes costs one read a window, not one a step.
// The first givenBytes of the file, when the caller has read them already,
// cost no read.
struct HeadReader {
    int fd = -1;
    long long size = 0;
    const unsigned char* given = nullptr;
    long long givenBytes = 0;
    unsigned char window[4096];
    long long windowStart = 0;
    long long windowBytes = 0;

    bool Read(long long offset, void* out, long long count) {
        if (offset < 0 || count < 0 || offset > size || count > size - offset) return false;
        if (offset + count <= givenBytes) {
            std::memcpy(out, given + offset, static_cast<size_t>(count));
            return true;
        }
        if (offset < windowStart || offset + count > windowStart + windowBytes) {
            const long long capacity = static_cast<long long>(sizeof window);
            if (count > capacity) return ReadFileAt(fd, offset, out, count) == 0;
            long long fill = size - offset < capacity ? size - offset : capacity;
            windowBytes = 0;
            if (ReadFileAt(fd, offset, window, static_cast<size_t>(fill)) != 0) return false;
            windowStart = offset;
            windowBytes = fill;
        }
        std::memcpy(out, window + (offset - windowStart), static_cast<size_t>(count));
        return true;
    }
};

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t Big16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Little32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
uint32_t Little16(const unsigned char* p) { return (uint32_t{p[1]} << 8) | p[0]; }

MediaHead ImageOf(uint32_t width, uint32_t height) {
    MediaHead image;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return image;
}

bool IsChunkName(const unsigned char* name) {
    for (int i = 0; i < 4; ++i) {
        unsigned char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// IHDR first, then whole chunks named in letters up to the end of IEND, with
// image data among them: libpng takes nothing less, and SDL_image's PNG
// reader, which ignores short reads, could loop for ever on a PNG cut off
// inside a chunk.
MediaHead PngHead(HeadReader& file) {
    unsigned char head[33];
    if (!file.Read(0, head, 33)) return {};
    if (Big32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return {};
    unsigned depth = head[24];
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return {};
    long long offset = 33;
    bool sawData = false;
    for (;;) {
        unsigned char chunk[8];
        if (!file.Read(offset, chunk, 8)) return {};
        uint32_t length = Big32(chunk);
        if (length > 0x7FFFFFFF || !IsChunkName(chunk + 4)) return {};
        long long end = offset + 12 + static_cast<long long>(length);
        if (end > file.size) return {};
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) sawData = true;
        offset = end;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
    }
    if (!sawData) return {};
    MediaHead image = ImageOf(Big32(head + 16), Big32(head + 20));
    image.bytes = offset;
    return image;
}

// Segments back to back from the start marker up to a start-of-frame, which
// holds the size.
MediaHead JpegHead(HeadReader& file) {
    long long offset = 2;
    for (;;) {
        unsigned char marker[2];
        if (!file.Read(offset, marker, 2)) return {};
        if (marker[0] != 0xFF) return {};
        if (marker[1] == 0xFF) {  // fill byte
            ++offset;
            continue;
        }
        unsigned m = marker[1];
        offset += 2;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;
        if (m == 0xD9 || m == 0xDA) return {};  // no frame before the data
        unsigned char lengthBytes[2];
        if (!file.Read(offset, lengthBytes, 2)) return {};
        uint32_t length = Big16(lengthBytes);
        if (length < 2) return {};
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            unsigned char sof[8];
            if (length < 8 || !file.Read(offset, sof, 8)) return {};
            return ImageOf(Big16(sof + 5), Big16(sof + 3));
        }
        offset += static_cast<long long>(length);
    }
}

// The headers, and for uncompressed pixels every row inside the file, where
// the picture ends.
MediaHead BmpHead(HeadReader& file) {
    unsigned char head[34];
    if (!file.Read(0, head, 26)) return {};
    uint32_t pixels = Little32(head + 10);
    uint32_t headerSize = Little32(head + 14);
    uint32_t width = 0, height = 0, planes = 0, bits = 0, compression = 0;
    if (headerSize == 12) {
        width = Little16(head + 18);
        height = Little16(head + 20);
        planes = Little16(head + 22);
        bits = Little16(head + 24);
    } else if (headerSize >= 40) {
        if (!file.Read(0, head, 34)) return {};
        width = Little32(head + 18);
        int32_t signedHeight = static_cast<int32_t>(Little32(head + 22));
        if (signedHeight == INT32_MIN) return {};
        height = static_cast<uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);
        planes = Little16(head + 26);
        bits = Little16(head + 28);
        compression = Little32(head + 30);
    } else {
        return {};
    }
    if (planes != 1) return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return {};
    MediaHead image = ImageOf(width, height);
    if (image.width == 0) return {};
    long long rowBytes = (static_cast<long long>(width) * bits + 31) / 32 * 4;
    long long needed = compression == 0 || compression == 3
                           ? static_cast<long long>(pixels) + rowBytes * height
                           : static_cast<long long>(pixels) + 1;
    if (needed > file.size) return {};
    if (compression == 0 || compression == 3) image.bytes = needed;
    return image;
}

}  // namespace

MediaFormat MediaFormatOf(const unsigned char* head, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (head == nullptr) return MediaFormat::None;
    if (size >= 8 && std::memcmp(head, kPng, 8) == 0) return MediaFormat::Png;
    // The start-of-image marker with the next marker right after it.
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return MediaFormat::Jpeg;
    if (size >= 2 && head[0] == 'B' && head[1] == 'M') return MediaFormat::Bmp;
    // A page's capture pattern and the one stream structure version.
    if (size >= 5 && std::memcmp(head, "OggS", 4) == 0 && head[4] == 0) return MediaFormat::Ogg;
    return MediaFormat::None;
}

MediaHead ReadMediaHead(int fd, long long size) {
    HeadReader file;
    file.fd = fd;
    file.size = size;
    unsigned char head[kMediaHeadBytes] = {};
    long long first = size < static_cast<long long>(kMediaHeadBytes) ? size : kMediaHeadBytes;
    if (fd < 0 || size <= 0 || !file.Read(0, head, first)) return {};
    MediaHead media;
    const MediaFormat format = MediaFormatOf(head, static_cast<size_t>(first));
    if (size <= kMaxImageFileBytes) {
        if (format == MediaFormat::Png) media = PngHead(file);
        if (format == MediaFormat::Jpeg) media = JpegHead(file);
        if (format == MediaFormat::Bmp) media = BmpHead(file);
    }
    media.format = format;
    if (media.width > 0 && media.bytes == 0) media.bytes = size;
    return media;
}

namespace {

// The encodings SDL's WAV loader decodes.
bool KnownWavFormat(unsigned tag) {
    return tag == 1 || tag == 2 || tag == 3 || tag == 6 || tag == 7 || tag == 0x11 || tag == 0xFFFE;
}

}  // namespace

int ReadWavHead(int fd, long long size, const unsigned char* head, size_t headBytes, WavHead* wav) {
    *wav = WavHead{};
    if (fd < 0 || size <= 0 || size > kMaxSoundFileBytes) return -1;
    HeadReader file;
    file.fd = fd;
    file.size = size;
    file.given = head;
    file.givenBytes = head != nullptr ? static_cast<long long>(headBytes) : 0;
    unsigned char riff[12];
    if (!file.Read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return -1;
    }
    bool format = false;
    long long at = 12;
    for (int chunks = 0; chunks < 1000 && at + 8 <= size; ++chunks) {
        unsigned char chunk[8];
        if (!file.Read(at, chunk, 8)) return -1;
        const long long length = Little32(chunk + 4);
        const long long inFile = size - at - 8 < length ? size - at - 8 : length;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The extensible header's wrapped format sits 24 bytes in.
            unsigned char fmt[26] = {};
            if (inFile < 16 || !file.Read(at + 8, fmt, inFile < 26 ? inFile : 26)) return -1;
            WavHead seen;
            seen.format = Little16(fmt);
            seen.channels = Little16(fmt + 2);
            seen.rate = Little32(fmt + 4);
            seen.blockBytes = Little16(fmt + 12);
            seen.bits = Little16(fmt + 14);
            if (inFile >= 20) seen.samplesPerBlock = Little16(fmt + 18);
            if (seen.format == 0xFFFE && inFile >= 26) seen.subformat = Little16(fmt + 24);
            if (!KnownWavFormat(seen.format) || seen.channels == 0 || seen.rate == 0) return -1;
            // SDL's loader reads the first one.
            if (!format) *wav = seen;
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // SDL's loader wants the format first.
            if (!format || inFile <= 0) return -1;
            wav->dataAt = at + 8;
            wav->dataBytes = length;
            return 0;
        }
        at += 8 + length + (length & 1);  // chunks start on even offsets
    }
    return -1;
}

long long WavBytesForFrames(const WavHead& wav, long long frames) {
    const unsigned tag = wav.format == 0xFFFE ? wav.subformat : wav.format;
    const long long channels = wav.channels;
    long long bytes = wav.dataBytes;
    if (frames < 0 || frames > (1LL << 40) || channels == 0) return wav.dataBytes;
    if (tag == 1 || tag == 3 || tag == 6 || tag == 7) {
        long long frameBytes = channels * ((wav.bits + 7) / 8);
        if (frameBytes < wav.blockBytes) frameBytes = wav.blockBytes;
        if (frameBytes > 0) bytes = frames * frameBytes;
    } else if ((tag == 2 || tag == 0x11) && wav.bits == 4) {
        // A block starts with a header per channel that holds the first one
        // (IMA) or two (MS) samples; four bits a sample follow. A block
        // declared to hold fewer samples than that is taken at its word.
        const long long header = (tag == 2 ? 7 : 4) * channels;
        if (wav.blockBytes > header) {
            long long perBlock = (wav.blockBytes - header) * 2 / channels + (tag == 2 ? 2 : 1);
            if (wav.samplesPerBlock > 0 && wav.samplesPerBlock < perBlock)
                perBlock = wav.samplesPerBlock;
            bytes = (frames / perBlock + 1) * wav.blockBytes;
        }
    }
    return bytes < wav.dataBytes ? bytes : wav.dataBytes;
}
