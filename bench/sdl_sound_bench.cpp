// sdl_sound_bench.cpp -- loading a chart's worth of short Ogg Vorbis key sounds
// through KitLoadSound, side by side with decoding the same files with
// libvorbisfile alone. Reports both and their ratio (the goal: 1.25 at most).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_sound_query.h"

namespace {

namespace fs = std::filesystem;

constexpr int KeySounds = 1000;

// 1,000 key sound files in a scratch folder, copied in turn from the short
// fixtures (mono and stereo, 44.1 and 22.05 kHz, 0.08 to 0.5 seconds).
struct KeySoundFolder {
    fs::path folder;
    std::vector<std::string> paths;

    KeySoundFolder() {
        const char* source = std::getenv("VINDARO_SOURCE_DIR");
        fs::path data = fs::path(source ? source : ".") / "tests/data/sdl";
        const char* fixtures[] = {"key_mono.ogg", "key_stereo.ogg", "key_tick.ogg", "key_22k.ogg"};
        folder = fs::temp_directory_path() / ("vindaro_sound_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        for (int i = 0; i < KeySounds; ++i) {
            fs::path to = folder / ("key" + std::to_string(i) + ".ogg");
            fs::copy_file(data / fixtures[i % 4], to, fs::copy_options::overwrite_existing);
            paths.push_back(to.string());
        }
    }
    ~KeySoundFolder() { fs::remove_all(folder); }
};

KeySoundFolder& Folder() {
    static KeySoundFolder folder;
    return folder;
}

// <chrono> does not build under the game's Shift-JIS execution charset.
double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double LoadThroughKit(const std::vector<std::string>& paths) {
    double start = Now();
    for (const std::string& path : paths) {
        if (KitLoadSound(path.c_str(), 3, -1) == -1) std::abort();
    }
    KitDeleteAllSounds();
    return Now() - start;
}

double DecodeWithVorbisfile(const std::vector<std::string>& paths) {
    double start = Now();
    for (const std::string& path : paths) {
        if (SoundReferenceDecode(path.c_str()) < 0) std::abort();
    }
    return Now() - start;
}

// Each iteration does both, in alternating order; the iteration's time is the
// kit's.
void BM_LoadKeySounds(benchmark::State& state) {
    const std::vector<std::string>& paths = Folder().paths;
    SoundStart();
    LoadThroughKit(paths);  // warm the file cache and the folder listing
    DecodeWithVorbisfile(paths);
    double kit = 0;
    double vorbisfile = 0;
    bool kitFirst = true;
    for (auto _ : state) {
        double kitTime;
        if (kitFirst) {
            kitTime = LoadThroughKit(paths);
            vorbisfile += DecodeWithVorbisfile(paths);
        } else {
            vorbisfile += DecodeWithVorbisfile(paths);
            kitTime = LoadThroughKit(paths);
        }
        kitFirst = !kitFirst;
        kit += kitTime;
        state.SetIterationTime(kitTime);
    }
    SoundStop();
    double n = static_cast<double>(state.iterations());
    state.counters["kit_ms"] = 1000 * kit / n;
    state.counters["vorbisfile_ms"] = 1000 * vorbisfile / n;
    state.counters["ratio"] = kit / vorbisfile;
}
BENCHMARK(BM_LoadKeySounds)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
