// kit_read_line_bench.cpp -- how fast a large chart (80,000 lines) reads line
// by line, and how fast key-sound probes in one folder resolve.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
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

void ReadLargeChart(benchmark::State& state) {
    std::string folder = MakeFolder();
    std::string path = folder + "/large.bms";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 80000; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "#%03d11:01000200030004000500060007000800\r\n",
                          i % 1000);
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
BENCHMARK(ReadLargeChart)->Unit(benchmark::kMillisecond);

// A chart's 1,295 key sounds probed in one folder under another case.
void ProbeKeySounds(benchmark::State& state) {
    std::string folder = MakeFolder();
    for (int i = 1; i < 1296; ++i)
        std::ofstream(folder + "/Sound" + std::to_string(i) + ".WAV") << "";
    for (auto _ : state) {
        ForgetFolderListings();
        int found = 0;
        for (int i = 1; i < 1296; ++i) {
            std::string path = folder + "\\sound" + std::to_string(i) + ".wav";
            found += PathFileExistsA(path.c_str());
        }
        benchmark::DoNotOptimize(found);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ProbeKeySounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
