// sound_files.h -- what the SDL kit's sound tests share: a running sound kit
// with a scratch folder to write sound files into, and the level of a tone in
// the samples a sound decodes to.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_sound.h"

class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vindaro_sound_files_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SdlSoundStart(), 0) << "the dummy audio driver should open";
    }
    void TearDown() override {
        SdlSoundStop();
        std::filesystem::remove_all(folder);
    }
    std::string Write(const std::string& name, const std::vector<char>& bytes) {
        std::string path = (folder / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path folder;
};

// The amplitude of one frequency in one channel of 44.1 kHz stereo samples,
// through a Hann window.
inline double LevelAt(const int16_t* samples, long frames, double hz, int channel = 0) {
    const double pi = 3.14159265358979323846;
    double re = 0, im = 0, windowSum = 0;
    for (long i = 0; i < frames; ++i) {
        double w = 0.5 - 0.5 * std::cos(2 * pi * static_cast<double>(i) / (frames - 1));
        double x = w * samples[2 * i + channel];
        double phase = 2 * pi * hz * static_cast<double>(i) / 44100;
        re += x * std::cos(phase);
        im -= x * std::sin(phase);
        windowSum += w;
    }
    return 2 * std::sqrt(re * re + im * im) / windowSum;
}
