// kit_read_line_bench.cpp -- how fast a large chart (80,000 lines, CR LF or LF
// line ends) reads line by line, and how fast key-sound probes in one folder
// resolve, with the folder listings each probe run reads.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/path_resolve.h"
#include "platform/kit.h"

namespace {

std::string MakeFolder() {
    char name[] = "/tmp/vindaro_bench_XXXXXX";
    return mkdtemp(name) != nullptr ? name : "/tmp";
}

void ReadLargeChart(benchmark::State& state, const char* lineEnd) {
    std::string folder = MakeFolder();
    std::string path = folder + "/large.bms";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 80000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "#%03d11:01000200030004000500060007000800%s", i % 1000,
                          lineEnd);
            out << line;
        }
    }
    char buffer[2048];
    for (auto _ : state) {
        int file = KitOpenFile(path.c_str(), 0);
        int lines = 0;
        while (KitReadLine(buffer, sizeof buffer, file) >= 0) ++lines;
        KitCloseFile(file);
        benchmark::DoNotOptimize(lines);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(ReadLargeChart, CrLf, "\r\n")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadLargeChart, Lf, "\n")->Unit(benchmark::kMillisecond);

// A chart's 1,295 key sounds probed in one folder under another case, as the
// chart loading does: ".wav" first, then ".ogg". ogg: the files are Ogg, so
// every ".wav" probe misses. The folder was written long ago, as a player's
// song folder was.
void ProbeKeySounds(benchmark::State& state, bool ogg) {
    std::string folder = MakeFolder();
    std::string stored = ogg ? ".OGG" : ".WAV";
    for (int i = 1; i < 1296; ++i)
        std::ofstream(folder + "/Sound" + std::to_string(i) + stored) << "";
    const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, folder.c_str(), old, 0);
    int listings = 0;
    for (auto _ : state) {
        ForgetFolderListings();
        int before = FolderListingReads();
        int found = 0;
        for (int i = 1; i < 1296; ++i) {
            std::string stem = folder + "\\sound" + std::to_string(i);
            if (PathFileExistsA((stem + ".wav").c_str()) != 0 ||
                PathFileExistsA((stem + ".ogg").c_str()) != 0)
                ++found;
        }
        listings = FolderListingReads() - before;
        benchmark::DoNotOptimize(found);
    }
    // Every folder on the way from the root, each listed once.
    state.counters["listings"] = listings;
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(ProbeKeySounds, Wav, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ProbeKeySounds, Ogg, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
