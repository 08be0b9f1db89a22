// theora_movie_test.cpp -- the SDL kit's Ogg Theora decoder: picture size and
// colours, frames in time, the end of a movie, damaged files.
#include "platform/sdl/theora_movie.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/media_heads.h"

namespace {

namespace fs = std::filesystem;

// Same lookup as the sound tests: VINDARO_SOURCE_DIR or ".", then tests/data/sdl.
std::string Fixture(const char* name) {
    const char* dir = std::getenv("VINDARO_SOURCE_DIR");
    return std::string(dir ? dir : ".") + "/tests/data/sdl/" + name;
}

std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

// Plain ints, so the channel differences in EXPECT_NEAR cannot wrap around.
struct Rgb {
    int r, g, b;
};

// The test movies (tools/make_test_movie.cpp): a 64 x 48 picture inside a green
// border; the top half grey, lighter each frame; the bottom half red | blue.
constexpr Rgb kRed{254, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Treats 40 + 18 k as the frame's luma in the 16–235 range and stretches it to 0–255 with the
// 298/256 factor, rounding. For example, k = 0 gives (298 × 24 + 128) >> 8 = 28, and k = 7 gives
// (298 × 150 + 128) >> 8 = 175.
Rgb GreyOfFrame(int k) {
    int v = (298 * (40 + 18 * k - 16) + 128) >> 8;
    return Rgb{v, v, v};
}

Rgb PixelAt(const unsigned char* rgba, int x, int y) {
    // The decoded picture is taken as 64 pixels wide, 4 bytes each, rows packed with no padding.
    const unsigned char* p = rgba + (y * 64 + x) * 4;
    return Rgb{p[0], p[1], p[2]};
}

void ExpectColour(const unsigned char* rgba, int x, int y, Rgb want) {
    Rgb got = PixelAt(rgba, x, y);
    SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
    // Up to 12 per channel is allowed; the alpha below must be exactly opaque.
    EXPECT_NEAR(got.r, want.r, 12);
    EXPECT_NEAR(got.g, want.g, 12);
    EXPECT_NEAR(got.b, want.b, 12);
    EXPECT_EQ(rgba[(y * 64 + x) * 4 + 3], 255);
}

// A deleter for unique_ptr, so a movie is closed on every exit from a test, including an ASSERT
// that returns early.
struct MovieCloser {
    void operator()(TheoraMovie* m) const { SdlTheoraClose(m); }
};
using Movie = std::unique_ptr<TheoraMovie, MovieCloser>;

TEST(TheoraMovieTest, EverySubsamplingDecodesThePictureRegion) {
    for (const char* name : {"movie_420.ogv", "movie_422.ogv", "movie_444.ogv"}) {
        SCOPED_TRACE(name);
        Movie movie(SdlTheoraOpen(Fixture(name).c_str()));
        ASSERT_NE(movie, nullptr);
        int width = 0, height = 0;
        EXPECT_EQ(SdlTheoraSize(movie.get(), &width, &height), 0);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        const unsigned char* rgba = nullptr;
        // A result of 1 means a new frame was decoded for this time.
        ASSERT_EQ(SdlTheoraFrameAt(movie.get(), 0, &rgba), 1);
        ASSERT_NE(rgba, nullptr);
        // Corners inside the picture, never the green border around it; the
        // grey half on top.
        ExpectColour(rgba, 0, 0, GreyOfFrame(0));
        ExpectColour(rgba, 63, 0, GreyOfFrame(0));
        ExpectColour(rgba, 0, 47, kRed);
        ExpectColour(rgba, 63, 47, kBlue);
        ExpectColour(rgba, 31, 30, kRed);
        // Columns 31 and 32 straddle the red–blue split in the bottom half.
        ExpectColour(rgba, 32, 30, kBlue);
    }
}

TEST(TheoraMovieTest, FramesFollowTheClockAndTheEndKeepsTheLast) {
    // 10 frames a second; frame 3 is shown three frame times (two duplicates),
    // so the grey of frame k shows from 100 k ms to frame 3 and from
    // 100 (k + 2) ms after it; the last, frame 7, from 900 ms on.
    struct Step {
        int millis;
        int result;
        int frame;
    };
    // 0 means the frame shown did not change. Asking for 600 ms twice gives 1 and then 0; going
    // back to 300 ms keeps frame 4, since the clock is never rewound. Frame 4 starts at 100 × (4 +
    // 2) = 600 ms, and frame 7 at 900 ms.
    const Step steps[] = {
        {0, 1, 0},   {50, 0, 0},   {150, 1, 1},   {350, 1, 3}, {450, 0, 3},
        {599, 0, 3}, {600, 1, 4},  {600, 0, 4},   {300, 0, 4}, {950, 1, 7},
        {999, 0, 7}, {5000, 0, 7}, {60000, 0, 7},
    };
    Movie movie(SdlTheoraOpen(Fixture("movie_420.ogv").c_str()));
    ASSERT_NE(movie, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.millis) + " ms");
        const unsigned char* rgba = nullptr;
        EXPECT_EQ(SdlTheoraFrameAt(movie.get(), step.millis, &rgba), step.result);
        ASSERT_NE(rgba, nullptr);
        ExpectColour(rgba, 10, 10, GreyOfFrame(step.frame));
        ExpectColour(rgba, 10, 40, kRed);
    }
}

TEST(TheoraMovieTest, ALateFirstLookDecodesStraightToThatFrame) {
    Movie movie(SdlTheoraOpen(Fixture("movie_420.ogv").c_str()));
    ASSERT_NE(movie, nullptr);
    const unsigned char* rgba = nullptr;
    // A negative time yields no frame and leaves the pointer null.
    EXPECT_EQ(SdlTheoraFrameAt(movie.get(), -5, &rgba), 0);
    EXPECT_EQ(rgba, nullptr) << "nothing is shown before the start";
    // 720 ms lies in frame 5's time, from 100 × (5 + 2) = 700 to 800 ms.
    ASSERT_EQ(SdlTheoraFrameAt(movie.get(), 720, &rgba), 1);
    ExpectColour(rgba, 10, 10, GreyOfFrame(5));
}

class TheoraDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps concurrent test runs apart; TearDown removes the
        // folder.
        folder = fs::temp_directory_path() / ("vindaro_movie_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Write(const char* name, const std::vector<char>& bytes) {
        std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    fs::path folder;
};

TEST_F(TheoraDamageTest, FilesThatAreNoTheoraMovieGiveNull) {
    std::vector<char> movie = ReadBytes(Fixture("movie_420.ogv"));
    // Three hundred bytes end inside the header pages.
    std::vector<char> cutInHeaders(movie.begin(), movie.begin() + 300);
    std::vector<char> badIdHeader = movie;
    // Zeroes bytes 40 to 59, inside the first page, which carries the identification header.
    for (size_t i = 40; i < 60; ++i) badIdHeader[i] = 0;
    std::string png = "\x89PNG\r\n\x1a\n";
    std::vector<char> oggGarbage = {'O', 'g', 'g', 'S'};
    // A page capture pattern followed by 5000 bytes of arithmetic filler that forms no valid page.
    for (int i = 0; i < 5000; ++i) oggGarbage.push_back(static_cast<char>(i * 7919 >> 3));
    const std::string cases[] = {
        (folder / "missing.ogv").string(),
        Write("empty.ogv", {}),
        Write("image.png", std::vector<char>(png.begin(), png.end())),
        Write("garbage.ogv", oggGarbage),
        Write("cut.ogv", cutInHeaders),
        Write("badid.ogv", badIdHeader),
        Fixture("key_mono.ogg"),  // Ogg, but Vorbis
        folder.string(),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(SdlTheoraOpen(path.c_str()), nullptr);
    }
    EXPECT_EQ(SdlTheoraOpen(nullptr), nullptr);
}

// The Ogg page checksum, so that damaged frames get past the page check and
// reach the decoder.
uint32_t OggCrc(const unsigned char* data, size_t size) {
    // The Ogg CRC: polynomial 0x04c11db7, fed most significant bit first, starting from 0, with no
    // final inversion.
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Breaks bytes in the body of every page after the two header pages and
// mends the page checksums.
void DamageFramePages(std::vector<char>& movie, std::mt19937& random) {
    auto* bytes = reinterpret_cast<unsigned char*>(movie.data());
    size_t at = 0;
    for (int page = 0; at + 27 <= movie.size(); ++page) {
        // Byte 26 of a page header is the segment count; the lacing values that follow add up to
        // the body length.
        size_t segments = bytes[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        size_t start = at + 27 + segments;
        // Stops at a page whose body runs past the end of the data.
        if (start + body > movie.size()) break;
        // Pages 0 and 1 are skipped, so the headers stay intact and the movie can still open.
        if (page >= 2 && body > 0) {
            std::uniform_int_distribution<size_t> where(start, start + body - 1);
            for (int i = 0; i < 6; ++i) bytes[where(random)] = static_cast<unsigned char>(random());
            // The checksum field (bytes 22 to 25) must be zero while the CRC is computed; the
            // result is then stored little-endian.
            for (int i = 22; i < 26; ++i) bytes[at + i] = 0;
            uint32_t crc = OggCrc(bytes + at, start + body - at);
            for (int i = 0; i < 4; ++i)
                bytes[at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        }
        at = start + body;
    }
}

TEST_F(TheoraDamageTest, DamagedFramesPlayThroughWithoutCrashing) {
    std::vector<char> movie = ReadBytes(Fixture("movie_420.ogv"));
    // A fixed seed makes all 60 rounds of damage repeat exactly from run to run.
    std::mt19937 random(1234);
    int opened = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<char> damaged = movie;
        DamageFramePages(damaged, random);
        // Every fourth round (3, 7, …) also drops the last 300 bytes, ending the movie partway
        // through a page.
        if (round % 4 == 3) damaged.resize(damaged.size() - 300);
        Movie open(SdlTheoraOpen(Write("damaged.ogv", damaged).c_str()));
        if (!open) continue;
        ++opened;
        const unsigned char* rgba = nullptr;
        // Thirty-one looks from 0 to 1500 ms, past the movie's end, each of which must report 0 or
        // 1.
        for (int millis = 0; millis <= 1500; millis += 50) {
            int result = SdlTheoraFrameAt(open.get(), millis, &rgba);
            EXPECT_TRUE(result == 0 || result == 1) << result;
        }
    }
    EXPECT_GT(opened, 40) << "damaged frames must not stop the movie from opening";
}

// Clears the end-of-stream flag of every page and mends the checksums: the
// movie then ends as one cut short does, at the end of its last whole page.
void ClearEndOfStream(std::vector<char>& movie) {
    auto* bytes = reinterpret_cast<unsigned char*>(movie.data());
    size_t at = 0;
    while (at + 27 <= movie.size()) {
        size_t segments = bytes[at + 26];
        size_t end = at + 27 + segments;
        // The bound guards against a segment table that runs past the end of the data.
        for (size_t i = 0; i < segments && at + 27 + i < movie.size(); ++i)
            end += bytes[at + 27 + i];
        if (end > movie.size()) break;
        // Byte 5 is the header type; bit 0x04 marks the end of the stream.
        bytes[at + 5] &= ~0x04;
        for (int i = 22; i < 26; ++i) bytes[at + i] = 0;
        uint32_t crc = OggCrc(bytes + at, end - at);
        for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        at = end;
    }
}

// A hole of gigabytes after a page ends the movie there: the reader looks a
// bounded way for the next page and reads nothing more once it gave up.
TEST_F(TheoraDamageTest, AHugeHoleAfterAPageEndsTheMovieThere) {
    // A 20 GiB hole, with reads allowed only up to 64 MiB.
    constexpr long long kHole = 20LL << 30;
    constexpr long long kMostRead = 64 * kMiB;
    std::vector<char> movie = ReadBytes(Fixture("movie_420.ogv"));
    const std::string whole(movie.begin(), movie.end());
    const std::string headerPage = (folder / "page.ogv").string();
    ASSERT_EQ(WriteSparseFile(headerPage, FirstOggPage(whole), kHole), 0);
    long long before = BytesReadSoFar();
    ASSERT_GE(before, 0);
    // Only the first page comes before the hole, so the remaining headers never arrive and the
    // open fails.
    EXPECT_EQ(SdlTheoraOpen(headerPage.c_str()), nullptr) << "headers cut off by the hole";
    EXPECT_LT(BytesReadSoFar() - before, kMostRead);

    // With no end-of-stream mark, only the hole after the last page can end the movie.
    ClearEndOfStream(movie);
    const std::string unended = (folder / "unended.ogv").string();
    ASSERT_EQ(WriteSparseFile(unended, std::string(movie.begin(), movie.end()), kHole), 0);
    before = BytesReadSoFar();
    Movie open(SdlTheoraOpen(unended.c_str()));
    ASSERT_NE(open, nullptr);
    const unsigned char* rgba = nullptr;
    EXPECT_EQ(SdlTheoraFrameAt(open.get(), 950, &rgba), 1);
    ASSERT_NE(rgba, nullptr);
    ExpectColour(rgba, 10, 10, GreyOfFrame(7));
    EXPECT_EQ(SdlTheoraFrameAt(open.get(), 60000, &rgba), 0);
    ExpectColour(rgba, 10, 10, GreyOfFrame(7));
    EXPECT_LT(BytesReadSoFar() - before, kMostRead);
    before = BytesReadSoFar();
    EXPECT_EQ(SdlTheoraFrameAt(open.get(), 120000, &rgba), 0);
    // Once the end has been found, a later look reads less than a mebibyte.
    EXPECT_LT(BytesReadSoFar() - before, kMiB) << "an ended movie reads no further";
}

TEST(TheoraMovieTest, NullArgumentsAreRefused) {
    const unsigned char* rgba = nullptr;
    // Null movies are refused with -1, and closing a null movie must be harmless.
    EXPECT_EQ(SdlTheoraFrameAt(nullptr, 0, &rgba), -1);
    EXPECT_EQ(SdlTheoraSize(nullptr, nullptr, nullptr), -1);
    SdlTheoraClose(nullptr);
}

}  // namespace
