// chart_fuzz.cpp -- arbitrary bytes as a chart file, through both passes and
// the media loading, on the scripted kit. Run from the repository root, so
// that the note images load as in the game.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "chart/chart_data.h"
#include "chart/chart_load.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

std::string chartPath;

// A song folder that does not exist, right under the root: every name the
// chart defines misses at its first step, so its look-up stays short.
const char* const kSongFolder = "/vindaro_chart_fuzz_no_song/";

// The media step probes two file names for every key-sound index up to the
// highest the chart defines, and one for every image index: some 3,900 probes
// for a chart that reaches ZZ, which cost the rest of the run many times
// over. It runs for charts whose indices stay within 01 to 0Z; the loops
// above that only repeat, and the check below that the highest indices lie
// inside the tables shows they stay inside them.
constexpr int kMediaIndexLimit = 35;

// One record's memory for every run: a fresh 722 KB allocation a run,
// poisoned and quarantined by the sanitizer, cost more than most charts.
void* recordMemory;

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chartPath = FuzzWorkFolder("chart_fuzz") + "/chart.bms";
    recordMemory = ::operator new(sizeof(ChartData));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFuzzFile(chartPath, data, size)) return 0;

    ScriptReset();
    // The error screen waits for a key that never comes: the time limit ends
    // it. A held key ends the summary at once.
    ScriptSetTimeLimit(50);
    KitInit();
    ScriptSetKey(KeyZ, true);

    // Built by the record's own constructor and torn down by its destructor,
    // so every run starts from exactly what the game starts from.
    ChartData* chart = new (recordMemory) ChartData();
    chart->highSpeed = 1.3;
    int file = KitOpenFile(chartPath.c_str(), 0);
    ReadMeasureLengths(*chart, file);
    KitCloseFile(file);
    file = KitOpenFile(chartPath.c_str(), 0);
    // The two halves of ChartData::LoadChart, so that the second can be left out.
    ReadChartLines(*chart, file, kSongFolder);
    KitCloseFile(file);
    bool media = chart->wavMaxIndex <= kMediaIndexLimit && chart->bmpMaxIndex <= kMediaIndexLimit;
    if (media) LoadChartMedia(*chart, kSongFolder);

    int total = 0;
    for (int lane = 0; lane < kLaneCount; lane++) {
        Check(chart->laneNoteCount[lane] >= 0 && chart->laneNoteCount[lane] <= kMaxNotesPerLane);
        total += chart->laneNoteCount[lane];
    }
    Check(chart->bgmCount <= kMaxBgmEvents && chart->bgaCount <= kMaxBgaEvents &&
          chart->bpmCount <= kMaxBpmEvents && chart->measure >= 0 &&
          chart->measure < kMaxMeasures && chart->wavMaxIndex < kIndexCount &&
          chart->bmpMaxIndex < kIndexCount);
    Check(!media || chart->wavMaxIndex <= 0 ||
          (chart->noteTotal == total && chart->totalNotes == total));
    chart->~ChartData();
    KitDeleteAllSounds();
    // Every image the load made is released with the record; no file stays open.
    Check(ScriptLiveImages() == 0 && ScriptOpenFiles() == 0);
    KitEnd();
    // Nothing of the run outlives it: libFuzzer reruns an input under the
    // leak checker whenever a run allocated more than it freed.
    ScriptReset();
    return 0;
}
