// chart_fuzz.cpp -- arbitrary bytes as a chart file, through both passes and
// the media loading, on the scripted kit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "chart/chart_data.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"

namespace {

// A fresh empty folder, removed at exit: the chart file and the song folder
// of its names.
char workFolder[] = "/tmp/vindaro_chart_fuzz_XXXXXX";
char chartPath[sizeof workFolder + 16];

void RemoveWorkFolder() {
    std::remove(chartPath);
    rmdir(workFolder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(workFolder) == nullptr) std::abort();
    std::snprintf(chartPath, sizeof chartPath, "%s/chart.bms", workFolder);
    std::atexit(RemoveWorkFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(chartPath, "wb");
    if (out == nullptr) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    ScriptReset();
    // The error screen waits for a key that never comes: the time limit ends
    // it. A held key ends the summary at once.
    ScriptSetTimeLimit(50);
    KitInit();
    ScriptSetKey(KeyZ, true);

    auto chart = std::make_unique<ChartData>();
    chart->highSpeed = 1.3;
    int file = KitOpenFile(chartPath, 0);
    ReadMeasureLengths(*chart, file);
    KitCloseFile(file);
    file = KitOpenFile(chartPath, 0);
    // Names within an empty folder: looking them up stays cheap, and they name
    // no real file.
    chart->LoadChart(file, (std::string(workFolder) + "/song/").c_str());
    KitCloseFile(file);

    int total = 0;
    for (int lane = 0; lane < kLaneCount; lane++) {
        if (chart->laneNoteCount[lane] < 0 || chart->laneNoteCount[lane] > kMaxNotesPerLane) {
            std::abort();
        }
        total += chart->laneNoteCount[lane];
    }
    if (chart->bgmCount > kMaxBgmEvents || chart->bgaCount > kMaxBgaEvents ||
        chart->bpmCount > kMaxBpmEvents || chart->measure < 0 || chart->measure >= kMaxMeasures ||
        chart->wavMaxIndex >= kIndexCount || chart->bmpMaxIndex >= kIndexCount) {
        std::abort();
    }
    if (chart->wavMaxIndex > 0 && (chart->noteTotal != total || chart->totalNotes != total)) {
        std::abort();
    }
    chart.reset();
    KitDeleteAllSounds();
    // Every image the load made is released with the record; no file stays open.
    if (ScriptLiveImages() != 0 || ScriptOpenFiles() != 0) std::abort();
    KitEnd();
    return 0;
}
