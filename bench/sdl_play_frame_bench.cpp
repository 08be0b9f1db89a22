// sdl_play_frame_bench.cpp -- CPU time of one play frame (drawing, judgement
// and events) on the densest chart the tables allow, on the SDL kit with the
// offscreen video driver.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "play_frame_setup.h"

namespace {

constexpr double kAllAhead = 1300.0;
constexpr double kOnTheLine = 1316.0;
constexpr double kAllPast = 1.0e7;

bool StartKit() {
    // No display and no sound device: the offscreen and dummy drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChangeWindowMode(1);
    KitSetWindowTitle("Vindaro play frame bench");
    if (KitInit() != 0) return false;
    KitSetDefaultFont("MS UI Gothic", -1);
    KitSetDrawTarget(KitBackBuffer);
    EnterBenchFolder();
    return true;
}

double SceneScroll(int scene) {
    return scene == 0 ? kAllAhead : scene == 1 ? kOnTheLine : kAllPast;
}

// The frame's own work; the present and clear are left out of the timing.
void BM_SdlPlayFrame(benchmark::State& bench) {
    PlayBench play;
    const double scroll = SceneScroll(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        play.Rewind(scroll);
        play.Frame();
        bench.PauseTiming();
        KitPresent();
        KitClearScreen();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_SdlPlayFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same with the present and clear, where the renderer may do its
// drawing; its wait for the retrace costs no CPU time.
void BM_SdlPlayFrameWithPresent(benchmark::State& bench) {
    PlayBench play;
    const double scroll = SceneScroll(static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        play.Rewind(scroll);
        play.Frame();
        KitPresent();
        KitClearScreen();
    }
}
BENCHMARK(BM_SdlPlayFrameWithPresent)
    ->ArgName("scene")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartKit()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KitEnd();
    return 0;
}
