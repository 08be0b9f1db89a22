// make_movie.cpp -- renders the demo song's background movie (a looping sunrise with signal
// rings pulsing on the beat) and encodes it as Ogg Theora.
//
// The game's build compiles it with the game (where libtheoraenc is found), as
// make_movie, so that it keeps building; the movie it made is in the
// repository. Run it by hand to make the movie again:
//   build/make_movie files/songs/signal/signal.ogv 36
// (the output file and the length in seconds).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "theora_writer.h"

namespace {

constexpr int kSize = 160;  // square: the picture is stretched into a nearly square window
constexpr int kFps = 12;
constexpr double kBeatsPerSecond = 140.0 / 60.0;

struct Rgb {
    double r, g, b;
};

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// One frame of the picture at time t seconds.
Rgb Pixel(double x, double y, double t) {
    const double u = x / kSize, v = y / kSize;
    // a slowly drifting plasma, warm at the horizon and violet at the top
    const double p = std::sin(u * 9.0 + t * 0.9) + std::sin(v * 7.0 - t * 0.7) +
                     std::sin((u + v) * 6.0 + t * 1.3) +
                     std::sin(std::hypot(u - 0.5, v - 0.3) * 14.0 - t * 2.0);
    const double w = 0.5 + 0.125 * p;
    Rgb sky = Mix({0.10, 0.04, 0.28}, {0.95, 0.42, 0.30}, Clamp01(v * 1.1));
    sky = Mix(sky, {0.25, 0.55, 0.95}, 0.25 * w);
    // rings sent out from the tower on every beat
    const double beat = t * kBeatsPerSecond;
    const double phase = beat - std::floor(beat);
    const double d = std::hypot(x - kSize * 0.3, y - kSize * 0.42);
    for (int k = 0; k < 3; ++k) {
        const double age = phase + k;
        const double radius = age * 38.0;
        const double ring = std::exp(-std::pow((d - radius) / 2.2, 2)) * std::exp(-age * 1.1);
        sky = Mix(sky, {1.0, 0.9, 0.7}, Clamp01(ring));
    }
    const double lamp = std::exp(-d * d / 18.0) * (0.6 + 0.4 * std::cos(phase * 6.283));
    sky = Mix(sky, {1.0, 0.3, 0.3}, Clamp01(lamp));
    // a level meter along the bottom, dancing with the beat
    const int band = static_cast<int>(x) / 10;
    const double level = 0.35 +
                         0.3 * std::sin(band * 1.7 + beat * 3.14159) * std::exp(-phase * 2.0) +
                         0.2 * std::sin(band * 0.6 + t * 2.1);
    const double top = kSize - 6 - level * 42.0;
    if (y > top && y < kSize - 4 && static_cast<int>(x) % 10 < 8 && static_cast<int>(y) % 4 < 3) {
        sky = Mix(sky, Mix(Rgb{0.3, 0.8, 1.0}, Rgb{1.0, 0.5, 0.3}, Clamp01((kSize - y) / 50.0)),
                  0.85);
    }
    return sky;
}

unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 255.0)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_movie out.ogv seconds\n");
        return 1;
    }
    const int frames = std::atoi(argv[2]) * kFps;
    TheoraWriter writer;
    const TheoraShape shape = {kSize, kSize, kSize, kSize, 0, 0, TH_PF_420, kFps, 30};
    const int opened = TheoraOpenMovie(writer, argv[1], shape, 0x56494e44);
    if (opened != 0) {
        std::fprintf(stderr, "make_movie: cannot start %s\n", argv[1]);
        return 1;
    }

    std::vector<unsigned char> lumaPlane(kSize * kSize), cbPlane(kSize * kSize / 4),
        crPlane(kSize * kSize / 4);
    std::vector<Rgb> rgb(kSize * kSize);
    for (int f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kFps;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                rgb[y * kSize + x] = Pixel(x + 0.5, y + 0.5, t);
            }
        }
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb& c = rgb[y * kSize + x];
                lumaPlane[y * kSize + x] =
                    Byte(16 + 219 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
            }
        }
        for (int y = 0; y < kSize / 2; ++y) {
            for (int x = 0; x < kSize / 2; ++x) {
                Rgb s{0, 0, 0};
                for (int k = 0; k < 4; ++k) {
                    const Rgb& c = rgb[(2 * y + k / 2) * kSize + 2 * x + k % 2];
                    s.r += c.r / 4;
                    s.g += c.g / 4;
                    s.b += c.b / 4;
                }
                cbPlane[y * kSize / 2 + x] =
                    Byte(128 + 224 * (-0.168736 * s.r - 0.331264 * s.g + 0.5 * s.b));
                crPlane[y * kSize / 2 + x] =
                    Byte(128 + 224 * (0.5 * s.r - 0.418688 * s.g - 0.081312 * s.b));
            }
        }
        th_ycbcr_buffer planes;
        planes[0] = {kSize, kSize, kSize, lumaPlane.data()};
        planes[1] = {kSize / 2, kSize / 2, kSize / 2, cbPlane.data()};
        planes[2] = {kSize / 2, kSize / 2, kSize / 2, crPlane.data()};
        if (TheoraWriteFrame(writer, planes, f == frames - 1) != 0) {
            std::fprintf(stderr, "make_movie: frame %d could not be written\n", f);
            return 1;
        }
    }
    if (TheoraCloseWriter(writer) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
