// sdl_draw_bench.cpp -- the SDL kit's drawing cost for one play frame on the
// offscreen driver's software renderer, and the cost of a cached text.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/kit.h"

namespace {

std::string Fixture(const char* name) {
    const char* root = getenv("VINDARO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tests/data/sdl/" + name;
}

struct BenchKit {
    int background = -1, note = -1, cell[4] = {-1, -1, -1, -1};
    bool Start() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        KitSetWindowTitle(("VindaroBench" + std::to_string(getpid())).c_str());
        if (KitInit() != 0) return false;
        KitSetDefaultFontType(0x12);
        KitSetDefaultFont("MS UI Gothic", -1);
        background = KitLoadImage(Fixture("base.png").c_str(), 0);
        note = KitLoadImage(Fixture("alpha.png").c_str(), 0);
        KitLoadImageGrid(Fixture("grid.png").c_str(), 4, 2, 2, 8, 8, cell, 0);
        return background > 0 && note > 0 && cell[0] > 0;
    }
};

BenchKit& Kit() {
    static BenchKit kit;
    static bool started = kit.Start();
    (void)started;
    return kit;
}

// A frame of the play at its heaviest: the stretched background, 199 images
// on screen, 6 texts, 80,000 notes above the screen, then the clear.
void PlayFrame(benchmark::State& state) {
    BenchKit& kit = Kit();
    int white = KitColor(255, 255, 255);
    int frame = 0;
    for (auto _ : state) {
        KitDrawImageStretched(277, 74, 607, 397, kit.background, 0);
        for (int i = 0; i < 199; ++i) {
            KitDrawImage((i * 37) % 600, (i * 53) % 460, i % 2 ? kit.note : kit.cell[i % 4], 1);
        }
        KitDrawText(10, 10, white, "BPM %d", 150);
        KitDrawText(10, 30, white, "HI-SPEED %.1f", 1.3);
        KitDrawText(10, 50, white, "%s", "Vindaro test song");
        KitDrawText(10, 410, white, "COMBO %d", frame / 10);
        KitDrawText(10, 430, white, "SCORE %d", frame * 3);
        KitDrawText(10, 450, white, "GAUGE %d%%", 80);
        for (int i = 0; i < 80000; ++i) KitDrawImage(40 + i % 200, -100 - i, kit.note, 1);
        KitClearScreen();
        ++frame;
    }
}
BENCHMARK(PlayFrame)->Unit(benchmark::kMillisecond);

// The 80,000 notes above the screen alone: what the early drop costs.
void OffScreenDraws(benchmark::State& state) {
    BenchKit& kit = Kit();
    for (auto _ : state) {
        for (int i = 0; i < 80000; ++i) KitDrawImage(40 + i % 200, -100 - i, kit.note, 1);
    }
}
BENCHMARK(OffScreenDraws)->Unit(benchmark::kMillisecond);

// One text drawn 1,000 times: a texture copy each, no rasterising.
void CachedText(benchmark::State& state) {
    Kit();
    int white = KitColor(255, 255, 255);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) KitDrawText(100, 200, white, "[EOF] press ESC key");
        KitClearScreen();
    }
}
BENCHMARK(CachedText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
