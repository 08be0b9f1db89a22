// media_heads.h -- files that begin as one thing and go on as a huge hole (a
// sparse tail: no disk taken, zeros when read), named where a chart names an
// image or a movie: every kit loads each as what it really is, or refuses it,
// having read little more than its head.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include "platform/kit.h"
#include "tests/kit_test_files.h"

constexpr long long kMiB = 1LL << 20;
// The largest file the kits take for an image, so the size alone refuses
// none of these.
constexpr long long kImageTail = 255 * kMiB;
// As large as the movies real songs carry.
constexpr long long kMovieTail = 200000000;

// Writes head at the start of a file of size bytes; the rest is a hole.
// Returns 0 or -1.
inline int WriteSparseFile(const std::string& path, const std::string& head, long long size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    bool written = write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                   ftruncate(fd, size) == 0;
    close(fd);
    return written ? 0 : -1;
}

// The bytes this process has read from files so far (rchar of /proc/self/io),
// or -1.
inline long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

// The first page of an Ogg file's bytes ("" when they hold none whole).
inline std::string FirstOggPage(const std::string& ogg) {
    if (ogg.size() < 27) return "";
    size_t segments = static_cast<unsigned char>(ogg[26]);
    size_t length = 27 + segments;
    if (ogg.size() < length) return "";
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(ogg[27 + i]);
    return ogg.size() < length ? "" : ogg.substr(0, length);
}

struct HeadCase {
    const char* name;
    const char* file;           // the name the chart gives
    std::string (*head)();      // the bytes before the hole
    long long size;             // of the whole file
    int width, height;          // -1: refused
    long long mostRead = kMiB;  // the load reads fewer bytes than this
};

inline void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.name; }

inline std::string HeadCaseName(const ::testing::TestParamInfo<HeadCase>& info) {
    return info.param.name;
}

// Makes the case's file, loads it as an image and checks what came of it.
inline void ExpectLoadedByItsHead(const HeadCase& c) {
    KitTempFolder folder;
    const std::string path = folder.Path(c.file);
    ASSERT_EQ(WriteSparseFile(path, c.head(), c.size), 0);
    const long long before = BytesReadSoFar();
    ASSERT_GE(before, 0) << "/proc/self/io tells how much a load reads";
    const int image = KitLoadImage(path.c_str(), 0);
    const long long read = BytesReadSoFar() - before;
    if (c.width < 0) {
        EXPECT_EQ(image, -1);
    } else {
        EXPECT_NE(image, -1);
        int width = 0, height = 0;
        EXPECT_EQ(KitImageSize(image, &width, &height), 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        KitDeleteImage(image);
    }
    EXPECT_LT(read, c.mostRead) << "bytes read of a file of " << c.size;
}

inline std::string KitFixtureBytes(const char* name) { return ReadBytes(KitFixture(name)); }

// Images and what is no image of the game; both kits agree on every one.
inline const HeadCase imageHeadCases[] = {
    {"ZerosNamedPng", "zeros.png", [] { return std::string(); }, kImageTail, -1, -1},
    {"PngSignatureOnly", "sig.png", [] { return std::string("\x89PNG\r\n\x1A\n", 8); }, kImageTail,
     -1, -1},
    {"JpegSignatureOnly", "sig.jpg", [] { return std::string("\xFF\xD8\xFF\xE0", 4); }, kImageTail,
     -1, -1},
    {"BmpSignatureOnly", "sig.bmp", [] { return std::string("BM"); }, kImageTail, -1, -1},
    // A GIF is no image the game loads, whatever its name.
    {"GifNamedPng", "gif.png",
     [] {
         return std::string(
             "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF!\xF9\x04\x01\x00\x00"
             "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
             43);
     },
     kImageTail, -1, -1},
    // Movies the kits cannot play: an MPEG program stream and a WMV (ASF).
    {"MpegMovie", "movie.mpg",
     [] { return std::string("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01", 10); }, kMovieTail, -1,
     -1},
    {"WmvMovie", "movie.wmv",
     [] {
         return std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
     },
     kMovieTail, -1, -1},
    // Headers that hold, with a hole where the rest should be: a PNG's next
    // chunk is missing, a BMP's rows are there, all black.
    {"PngHeaderThenHole", "head.png", [] { return KitFixtureBytes("tiny.png").substr(0, 33); },
     kImageTail, -1, -1},
    {"BmpHeaderThenHole", "head.bmp", [] { return KitFixtureBytes("tiny.bmp").substr(0, 54); },
     kImageTail, 7, 6},
    // Whole images with a hole after them are the images they hold.
    {"PngThenHole", "tiny.png", [] { return KitFixtureBytes("tiny.png"); }, kImageTail, 3, 2},
    {"JpegThenHole", "tiny.jpg", [] { return KitFixtureBytes("tiny.jpg"); }, kImageTail, 5, 4},
    {"BmpThenHole", "tiny.bmp", [] { return KitFixtureBytes("tiny.bmp"); }, kImageTail, 7, 6},
};
