// make_test_movie.cpp -- writes the small Ogg Theora movies that the SDL
// kit's movie tests decode: tests/data/sdl/movie_420.ogv, movie_422.ogv and
// movie_444.ogv. Usage: make_test_movie <output folder>
//
// Each picture is 64 x 48 at (8, 6) inside an 80 x 64 frame whose border is
// green. The top half of the picture is grey, lighter in every frame (Y' = 40
// + 18 k for frame k); the bottom half is red on the left, blue on the right.
// The 4:2:0 movie has 8 frames at 10 per second, frame 3 repeated twice more
// as duplicate frames (10 frame times in all); the others have 3 frames.
//
// Build (the normal build also compiles it, as make_test_movie):
//   g++ -std=c++20 -O1 tools/make_test_movie.cpp -o make_test_movie
//   $(pkg-config --cflags --libs theoraenc theoradec ogg)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "theora_writer.h"

namespace {

constexpr int kFrameWidth = 80;
constexpr int kFrameHeight = 64;
constexpr int kPicX = 8;
constexpr int kPicY = 6;
constexpr int kPicWidth = 64;
constexpr int kPicHeight = 48;

struct Colour {
    unsigned char y, cb, cr;
};
constexpr Colour kGreen{145, 54, 34};
constexpr Colour kRed{81, 90, 240};
constexpr Colour kBlue{41, 240, 110};

Colour ColourAt(int x, int y, int frame) {
    if (x < kPicX || x >= kPicX + kPicWidth || y < kPicY || y >= kPicY + kPicHeight) return kGreen;
    if (y < kPicY + kPicHeight / 2)
        return Colour{static_cast<unsigned char>(40 + 18 * frame), 128, 128};
    return x < kPicX + kPicWidth / 2 ? kRed : kBlue;
}

int WriteMovie(const std::string& path, th_pixel_fmt format, int frames, int dupAfter, int dups) {
    TheoraWriter writer;
    const TheoraShape shape = {kFrameWidth, kFrameHeight, kPicWidth, kPicHeight, kPicX,
                               kPicY,       format,       10,        63};
    const int opened = TheoraOpenMovie(writer, path.c_str(), shape, 0x5eed);
    if (opened != 0) return -1;

    const int xdec = (format & 1) ? 0 : 1;
    const int ydec = (format & 2) ? 0 : 1;
    std::vector<unsigned char> planesData[3];
    th_ycbcr_buffer planes;
    for (int p = 0; p < 3; ++p) {
        planes[p].width = p == 0 ? kFrameWidth : kFrameWidth >> xdec;
        planes[p].height = p == 0 ? kFrameHeight : kFrameHeight >> ydec;
        planes[p].stride = planes[p].width;
        planesData[p].resize(planes[p].width * planes[p].height);
        planes[p].data = planesData[p].data();
    }
    for (int k = 0; k < frames; ++k) {
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                Colour c = ColourAt(x, y, k);
                planesData[0][y * kFrameWidth + x] = c.y;
                int cx = x >> xdec;
                int cy = y >> ydec;
                planesData[1][cy * planes[1].stride + cx] = c.cb;
                planesData[2][cy * planes[2].stride + cx] = c.cr;
            }
        }
        if (k == dupAfter) {
            int count = dups;
            th_encode_ctl(writer.encoder, TH_ENCCTL_SET_DUP_COUNT, &count, sizeof(count));
        }
        if (TheoraWriteFrame(writer, planes, k == frames - 1) != 0) return -1;
    }
    return TheoraCloseWriter(writer);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_movie <output folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (WriteMovie(folder + "/movie_420.ogv", TH_PF_420, 8, 3, 2) != 0 ||
        WriteMovie(folder + "/movie_422.ogv", TH_PF_422, 3, -1, 0) != 0 ||
        WriteMovie(folder + "/movie_444.ogv", TH_PF_444, 3, -1, 0) != 0) {
        std::fprintf(stderr, "make_test_movie: encoding failed\n");
        return 1;
    }
    return 0;
}
