// chart_load_bench.cpp -- loading a chart at the limits of the record's
// tables: both passes and LoadChart on the scripted kit, without media.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "chart/chart_data.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"

namespace {

// 999 measures; 10,000 notes in each lane, 4,096 BGM and BGA events and 2,048
// tempo changes, 16 to a line; a length on every other measure.
std::string LimitChart() {
    std::string text =
        "#GENRE Bench\r\n#TITLE Limits\r\n#ARTIST Vindaro\r\n#BPM 150\r\n#TOTAL 400\r\n"
        "#WAV01 none.wav\r\n#BPM01 180\r\n";
    // One channel per lane, kLaneCount in all, so every lane receives the same notes.
    const char* laneChannels[kLaneCount] = {"16", "11", "12", "13", "14", "15", "18", "19"};
    std::string sixteen;
    for (int i = 0; i < 16; i++) sixteen += "01";
    char head[16];
    for (int m = 1; m <= 999; m++) {
        // Channel 02 sets the length of every even measure to 0.75, so the first pass has lengths
        // to read and the measure starts are not uniform.
        if (m % 2 == 0) {
            std::snprintf(head, sizeof head, "#%03d02:", m);
            text += std::string(head) + "0.75\r\n";
        }
        // At 16 notes a line, the first kMaxNotesPerLane / 16 measures fill each lane exactly:
        // 10,000 / 16 = 625 measures.
        if (m <= kMaxNotesPerLane / 16) {
            for (const char* channel : laneChannels) {
                std::snprintf(head, sizeof head, "#%03d%s:", m, channel);
                text += head + sixteen + "\r\n";
            }
        }
        // Channels 01 and 04 share one bound: 4,096 / 16 = 256 measures fill both the BGM and the
        // BGA tables.
        if (m <= kMaxBgmEvents / 16) {
            std::snprintf(head, sizeof head, "#%03d01:", m);
            text += head + sixteen + "\r\n";
            std::snprintf(head, sizeof head, "#%03d04:", m);
            text += head + sixteen + "\r\n";
        }
        // Channels 03 and 08 both store into the tempo table, 32 entries a measure: 2,048 / 32 =
        // 64 measures. Channel 08's "01" refers to #BPM01 above.
        if (m <= kMaxBpmEvents / 32) {
            std::snprintf(head, sizeof head, "#%03d03:", m);
            text += head + sixteen + "\r\n";
            std::snprintf(head, sizeof head, "#%03d08:", m);
            text += head + sixteen + "\r\n";
        }
        if (m == 999) text += "#99911:01\r\n";  // past the lane's table: dropped
    }
    return text;
}

// Heap bytes of the record's strings (beyond what fits in the string itself).
size_t StringHeapBytes(const ChartData& chart) {
    size_t bytes = 0;
    auto add = [&bytes](const std::string& s) {
        // A capacity above an empty string's means the text lives on the heap; the +1 counts its
        // terminator.
        if (s.capacity() > std::string().capacity()) bytes += s.capacity() + 1;
    };
    for (const std::string& s : chart.headerKeys) add(s);
    for (const std::string& s : chart.wavNames) add(s);
    for (const std::string& s : chart.bmpNames) add(s);
    return bytes;
}

void BM_LoadChartAtLimits(benchmark::State& state) {
    char folder[] = "/tmp/vindaro_chart_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = std::string(folder) + "/limits.bms";
    std::string text = LimitChart();
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::string songFolder = std::string(folder) + "/";

    ScriptReset();
    KitInit();
    ScriptSetKey(KeyZ, true);  // the summary returns at once
    size_t stringBytes = 0;
    int notes = 0;
    for (auto _ : state) {
        // Allocating and freeing the large record happens while timing is paused, so only the two
        // passes are measured.
        state.PauseTiming();
        ScriptClearCalls();
        auto chart = std::make_unique<ChartData>();
        chart->highSpeed = 1.3;
        state.ResumeTiming();

        // The file is opened twice because ReadChartLines needs the lengths from the first pass to
        // fix each measure's start.
        int file = KitOpenFile(path.c_str(), 0);
        ReadMeasureLengths(*chart, file);
        KitCloseFile(file);
        file = KitOpenFile(path.c_str(), 0);
        int result = chart->LoadChart(file, songFolder.c_str());
        KitCloseFile(file);
        benchmark::DoNotOptimize(result);

        state.PauseTiming();
        stringBytes = StringHeapBytes(*chart);
        notes = chart->totalNotes;
        // Lane 1 stands for every lane, since all lanes got the same lines.
        if (result != 0 || chart->bgmCount != kMaxBgmEvents || chart->bpmCount != kMaxBpmEvents ||
            chart->laneNoteCount[1] != kMaxNotesPerLane) {
            state.SkipWithError("the chart did not fill the tables");
        }
        chart.reset();
        state.ResumeTiming();
    }
    // The counters report the last iteration's values.
    state.counters["chart_bytes"] = static_cast<double>(text.size());
    state.counters["record_bytes"] = static_cast<double>(sizeof(ChartData));
    state.counters["string_heap_bytes"] = static_cast<double>(stringBytes);
    state.counters["notes"] = notes;
    KitEnd();
    ScriptReset();
    std::remove(path.c_str());
    rmdir(folder);
}
BENCHMARK(BM_LoadChartAtLimits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
