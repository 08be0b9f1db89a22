// play_frame_bench.cpp -- CPU time of one play frame (drawing, judgement and
// events) on the densest chart the tables allow, on the scripted kit.
#include <benchmark/benchmark.h>

#include "platform/scripted/script.h"
#include "play_frame_setup.h"

namespace {

// The scroll positions the frames start from: every object still ahead and
// handed to the kit; the first row on the line (DJ AUTO judges every lane);
// everything far past (only the walk over the tables remains).
constexpr double kAllAhead = 1300.0;
constexpr double kOnTheLine = 1316.0;
constexpr double kAllPast = 1.0e7;

void BM_PlayFrame(benchmark::State& bench) {
    ScriptReset();
    ScriptSetTimeLimit(2000000000);
    KitInit();
    EnterBenchFolder();
    {
        PlayBench play;
        const double scroll = bench.range(0) == 0   ? kAllAhead
                              : bench.range(0) == 1 ? kOnTheLine
                                                    : kAllPast;
        for (auto _ : bench) {
            play.Rewind(scroll);
            play.Frame();
            // The scripted kit records every call; the record is emptied each
            // frame so that it does not grow.
            ScriptClearCalls();
        }
    }
    KitEnd();
}
BENCHMARK(BM_PlayFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
