// media_head.h -- what the first bytes of an image or movie file say it is,
// and whether an image's headers hold, read the same way by both kits before
// either reads any further: a file is taken only as what its head shows.
#pragma once

#include <cstddef>

enum class MediaFormat { None, Png, Jpeg, Bmp, Ogg };

// Bytes at a file's start that tell its format.
constexpr size_t kMediaHeadBytes = 8;

// The format whose signature opens the size bytes at head: a PNG, a JPEG, a
// BMP, or an Ogg page; None for anything else (a GIF, an MPEG, a WMV too).
MediaFormat MediaFormatOf(const unsigned char* head, size_t size);

struct MediaHead {
    MediaFormat format = MediaFormat::None;  // by the signature
    // An image whose headers hold (width > 0): its size, and how many bytes
    // from the file's start its decoder needs (a PNG up to the end of its
    // IEND chunk, an uncompressed BMP up to its last row; else the whole
    // file).
    int width = 0, height = 0;
    long long bytes = 0;
};

// Reads the signature of the open regular file fd of size bytes and, for an
// image, its headers, chunk by chunk or segment by segment, never its pixels.
// A movie only gets its format: the movie readers look further.
MediaHead ReadMediaHead(int fd, long long size);
