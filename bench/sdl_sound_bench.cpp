// sdl_sound_bench.cpp -- loading a chart's worth of short key sounds through
// KitLoadSound until every one is ready to play, side by side in one run with
// a yardstick: for Ogg Vorbis, decoding the same files with libvorbisfile
// alone on one thread (goal: a ratio of 0.3 at most on 8 cores); for WAV,
// reading the same files (goal: 3 at most). rss_mb: what the process keeps
// resident once the last run's sounds are deleted, as between two songs.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/vorbis_reference.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/sdl/wav_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeySounds = 1000;

// kKeySounds files in a scratch folder of their own.
struct KeySoundFolder {
    fs::path folder;
    std::vector<std::string> paths;

    explicit KeySoundFolder(const char* kind) {
        folder = fs::temp_directory_path() /
                 ("vindaro_sound_bench_" + std::string(kind) + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    ~KeySoundFolder() { fs::remove_all(folder); }
    fs::path Next(const char* extension) {
        fs::path path = folder / ("key" + std::to_string(paths.size()) + extension);
        paths.push_back(path.string());
        return path;
    }
};

// Copied in turn from the short fixtures (mono and stereo, 44.1 and 22.05 kHz,
// 0.08 to 0.5 seconds).
KeySoundFolder& OggFolder() {
    static KeySoundFolder folder("ogg");
    if (folder.paths.empty()) {
        const char* source = std::getenv("VINDARO_SOURCE_DIR");
        fs::path data = fs::path(source ? source : ".") / "tests/data/sdl";
        const char* fixtures[] = {"key_mono.ogg", "key_stereo.ogg", "key_tick.ogg", "key_22k.ogg"};
        for (int i = 0; i < kKeySounds; ++i) {
            fs::copy_file(data / fixtures[i % 4], folder.Next(".ogg"),
                          fs::copy_options::overwrite_existing);
        }
    }
    return folder;
}

// Every mix of mono and stereo, 8 and 16 bits, 11,025, 22,050 and 44,100 Hz,
// 0.1 to 0.5 seconds long.
KeySoundFolder& WavFolder() {
    static KeySoundFolder folder("wav");
    if (folder.paths.empty()) {
        const int rates[] = {11025, 22050, 44100};
        for (int i = 0; i < kKeySounds; ++i) {
            int rate = rates[i % 3];
            int channels = 1 + (i / 3) % 2;
            int bits = 8 * (1 + (i / 6) % 2);
            int frames = rate / 10 * (1 + i % 5);
            std::vector<char> bytes = MakeWav(rate, channels, bits, frames);
            std::ofstream out(folder.Next(".wav"), std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    return folder;
}

// <chrono> does not build under the game's Shift-JIS execution charset.
double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The process's resident memory in MB.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    int got = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return got == 2 ? static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1 << 20) : -1;
}

// Loads every file, then asks each sound its length, which waits until the
// sound is ready to play; then releases them all (not timed). *calls: the
// time spent in KitLoadSound itself, what the loading screen waits for.
double LoadThroughKit(const std::vector<std::string>& paths, double* calls) {
    static std::vector<int> sounds;
    sounds.clear();
    double start = Now();
    for (const std::string& path : paths) {
        int sound = KitLoadSound(path.c_str(), 3, -1);
        if (sound == -1) std::abort();
        sounds.push_back(sound);
    }
    *calls = Now() - start;
    for (int sound : sounds) {
        if (SdlTestSoundFrames(sound) <= 0) std::abort();
    }
    double elapsed = Now() - start;
    KitDeleteAllSounds();
    return elapsed;
}

double DecodeWithVorbisfile(const std::vector<std::string>& paths) {
    double start = Now();
    for (const std::string& path : paths) {
        if (VorbisReferenceDecode(path.c_str()) < 0) std::abort();
    }
    return Now() - start;
}

// Opens each file, reads it whole into memory and closes it.
double ReadFiles(const std::vector<std::string>& paths) {
    static std::vector<char> buffer(1 << 20);
    double start = Now();
    for (const std::string& path : paths) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) std::abort();
        size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        if (got == 0) std::abort();
    }
    return Now() - start;
}

// Each iteration runs the kit and the yardstick, in alternating order; the
// iteration's time is the kit's.
void CompareKitWith(benchmark::State& state, const std::vector<std::string>& paths,
                    double (*yardstick)(const std::vector<std::string>&), const char* name) {
    SdlSoundStart();
    double calls = 0;
    LoadThroughKit(paths, &calls);  // warm the file cache and the folder listing
    yardstick(paths);
    double kit = 0;
    double allCalls = 0;
    double other = 0;
    bool kitFirst = true;
    for (auto _ : state) {
        double kitTime;
        if (kitFirst) {
            kitTime = LoadThroughKit(paths, &calls);
            other += yardstick(paths);
        } else {
            other += yardstick(paths);
            kitTime = LoadThroughKit(paths, &calls);
        }
        kitFirst = !kitFirst;
        kit += kitTime;
        allCalls += calls;
        state.SetIterationTime(kitTime);
    }
    state.counters["rss_mb"] = ResidentMegabytes();
    SdlSoundStop();
    double n = static_cast<double>(state.iterations());
    state.counters["kit_ms"] = 1000 * kit / n;
    state.counters["calls_ms"] = 1000 * allCalls / n;
    state.counters[name] = 1000 * other / n;
    state.counters["ratio"] = kit / other;
}

// The first count files of a folder.
std::vector<std::string> First(const KeySoundFolder& folder, int64_t count) {
    return std::vector<std::string>(folder.paths.begin(), folder.paths.begin() + count);
}

// Each runs on kKeySounds files and on as many as a large song folder holds
// of that kind.
void BM_LoadOggKeySounds(benchmark::State& state) {
    CompareKitWith(state, First(OggFolder(), state.range(0)), DecodeWithVorbisfile,
                   "vorbisfile_ms");
}
BENCHMARK(BM_LoadOggKeySounds)
    ->Arg(kKeySounds)
    ->Arg(810)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_LoadWavKeySounds(benchmark::State& state) {
    CompareKitWith(state, First(WavFolder(), state.range(0)), ReadFiles, "read_ms");
}
BENCHMARK(BM_LoadWavKeySounds)
    ->Arg(kKeySounds)
    ->Arg(165)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
