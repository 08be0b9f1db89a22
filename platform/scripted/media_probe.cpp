// media_probe.cpp -- checks the headers of image, movie and sound files so the
// scripted kit accepts and sizes exactly the files the real kit could load.
#include "platform/scripted/media_probe.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/common/regular_file.h"

namespace {

// A read-only view of an open file with bounds-checked reads.
struct ProbeFile {
    FILE* stream = nullptr;
    long size = 0;

    bool Read(long offset, void* out, long count) {
        if (offset < 0 || count < 0 || offset > size || count > size - offset) return false;
        if (std::fseek(stream, offset, SEEK_SET) != 0) return false;
        return std::fread(out, 1, static_cast<size_t>(count), stream) == static_cast<size_t>(count);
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

constexpr uint32_t kMaxSide = 32768;

MediaInfo ImageOf(uint32_t width, uint32_t height) {
    MediaInfo info;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return info;
    info.kind = MediaKind::Image;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    return info;
}

// Signature, IHDR first, then whole chunks up to IEND with image data among them.
MediaInfo ProbePng(ProbeFile& file) {
    unsigned char head[33];
    if (!file.Read(0, head, 33)) return {};
    if (Big32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return {};
    unsigned depth = head[24];
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return {};
    long offset = 33;
    bool sawData = false;
    for (;;) {
        unsigned char chunk[8];
        if (!file.Read(offset, chunk, 8)) return {};
        uint32_t length = Big32(chunk);
        if (length > 0x7FFFFFFF) return {};
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) sawData = true;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        long next = offset + 12 + static_cast<long>(length);
        if (next > file.size) return {};
        offset = next;
    }
    if (!sawData) return {};
    return ImageOf(Big32(head + 16), Big32(head + 20));
}

// Segments from the start marker up to a start-of-frame, which holds the size.
MediaInfo ProbeJpeg(ProbeFile& file) {
    long offset = 2;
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
        offset += static_cast<long>(length);
    }
}

// The headers, and for uncompressed pixels every row inside the file.
MediaInfo ProbeBmp(ProbeFile& file) {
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
    MediaInfo info = ImageOf(width, height);
    if (info.kind == MediaKind::None) return {};
    long long rowBytes = (static_cast<long long>(width) * bits + 31) / 32 * 4;
    long long needed = compression == 0 || compression == 3
                           ? static_cast<long long>(pixels) + rowBytes * height
                           : static_cast<long long>(pixels) + 1;
    if (needed > file.size) return {};
    return info;
}

// The first packet of the first Ogg page: a Theora or Vorbis identification
// header.
MediaInfo ProbeOgg(ProbeFile& file) {
    unsigned char page[27];
    if (!file.Read(0, page, 27) || page[4] != 0) return {};
    unsigned segments = page[26];
    unsigned char table[255];
    if (segments == 0 || !file.Read(27, table, segments)) return {};
    long packetLength = 0;
    for (unsigned i = 0; i < segments; ++i) {
        packetLength += table[i];
        if (table[i] < 255) break;
    }
    long data = 27 + static_cast<long>(segments);
    unsigned char packet[42];
    if (packetLength >= 42 && file.Read(data, packet, 42) && packet[0] == 0x80 &&
        std::memcmp(packet + 1, "theora", 6) == 0) {
        if (packet[7] != 3) return {};
        uint32_t width = (uint32_t{packet[14]} << 16) | (uint32_t{packet[15]} << 8) | packet[16];
        uint32_t height = (uint32_t{packet[17]} << 16) | (uint32_t{packet[18]} << 8) | packet[19];
        MediaInfo info = ImageOf(width, height);
        if (info.kind == MediaKind::Image) info.kind = MediaKind::Movie;
        return info;
    }
    if (packetLength >= 30 && file.Read(data, packet, 30) && packet[0] == 0x01 &&
        std::memcmp(packet + 1, "vorbis", 6) == 0) {
        if (Little32(packet + 7) != 0 || packet[11] == 0 || Little32(packet + 12) == 0) return {};
        MediaInfo info;
        info.kind = MediaKind::Sound;
        return info;
    }
    return {};
}

// RIFF/WAVE with a usable fmt chunk and a data chunk inside the file.
MediaInfo ProbeWav(ProbeFile& file) {
    unsigned char head[12];
    if (!file.Read(0, head, 12) || std::memcmp(head + 8, "WAVE", 4) != 0) return {};
    long offset = 12;
    bool format = false, samples = false;
    while (!(format && samples)) {
        unsigned char chunk[8];
        if (!file.Read(offset, chunk, 8)) return {};
        uint32_t length = Little32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (length < 16 || !file.Read(offset + 8, fmt, 16)) return {};
            if (Little16(fmt) == 0 || Little16(fmt + 2) == 0 || Little32(fmt + 4) == 0) return {};
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = true;
        }
        if (length > 0x7FFFFFFF) return {};
        offset += 8 + static_cast<long>(length) + static_cast<long>(length & 1);
        if (offset > file.size && !(format && samples)) return {};
    }
    MediaInfo info;
    info.kind = MediaKind::Sound;
    return info;
}

}  // namespace

MediaInfo ProbeMedia(const std::string& path) {
    ProbeFile file;
    file.stream = OpenRegularStream(path.c_str());
    if (file.stream == nullptr) return {};
    MediaInfo info;
    unsigned char magic[8] = {};
    if (std::fseek(file.stream, 0, SEEK_END) == 0) file.size = std::ftell(file.stream);
    if (file.size > 0 && file.Read(0, magic, file.size < 8 ? file.size : 8)) {
        static const unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        if (std::memcmp(magic, kPngMagic, 8) == 0) {
            info = ProbePng(file);
        } else if (magic[0] == 0xFF && magic[1] == 0xD8) {
            info = ProbeJpeg(file);
        } else if (magic[0] == 'B' && magic[1] == 'M') {
            info = ProbeBmp(file);
        } else if (std::memcmp(magic, "OggS", 4) == 0) {
            info = ProbeOgg(file);
        } else if (std::memcmp(magic, "RIFF", 4) == 0) {
            info = ProbeWav(file);
        }
    }
    std::fclose(file.stream);
    return info;
}
