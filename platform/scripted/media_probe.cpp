// media_probe.cpp -- checks the headers of image, movie and sound files so the
// scripted kit accepts and sizes exactly the files the real kit could load.
#include "platform/scripted/media_probe.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/common/media_head.h"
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

uint32_t Little32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

constexpr uint32_t kMaxSide = 32768;

MediaInfo ImageOf(uint32_t width, uint32_t height) {
    MediaInfo info;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return info;
    info.kind = MediaKind::Image;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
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

}  // namespace

MediaInfo ProbeMedia(const std::string& path) {
    long long size = 0;
    int fd = OpenRegularFile(path.c_str(), &size);
    if (fd < 0) return {};
    MediaInfo info;
    // An image is checked by the head both kits read before decoding one.
    const MediaHead head = ReadMediaHead(fd, size);
    if (head.width > 0) {
        close(fd);
        info.kind = MediaKind::Image;
        info.width = head.width;
        info.height = head.height;
        return info;
    }
    // A WAV file by the very check the SDL kit makes.
    WavHead wav;
    if (head.format == MediaFormat::None && ReadWavHead(fd, size, nullptr, 0, &wav) == 0) {
        close(fd);
        info.kind = MediaKind::Sound;
        return info;
    }
    ProbeFile file;
    file.stream = fdopen(fd, "rb");
    if (file.stream == nullptr) {
        close(fd);
        return {};
    }
    file.size = static_cast<long>(size);
    if (head.format == MediaFormat::Ogg) info = ProbeOgg(file);
    std::fclose(file.stream);
    return info;
}
