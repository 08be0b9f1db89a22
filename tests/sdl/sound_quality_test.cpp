// sound_quality_test.cpp -- what a key sound sounds like once the SDL kit has
// loaded it: the highs of a low-rate sound and every channel of a wide one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/sdl/sound_files.h"
#include "tests/sdl/wav_file.h"

namespace {

const double kPi = 3.14159265358979323846;

// A 16-bit WAV file of half a second of a sine of the amplitude on the given
// channels, silence on the others.
std::vector<char> ToneWav(int rate, int channels, double hz, double amplitude,
                          std::vector<int> sounding = {0}) {
    std::vector<char> wav = MakeWav(rate, channels, 16, rate / 2);
    SetWav16Samples(wav, channels, [&](int f, int c) {
        for (int s : sounding) {
            if (s == c) return static_cast<int>(amplitude * std::sin(2 * kPi * hz * f / rate));
        }
        return 0;
    });
    return wav;
}

using SoundQualityTest = SoundFolderTest;

TEST_F(SoundQualityTest, HighTonesOfALowRateSoundKeepTheirLevel) {
    // Hi-hats and cymbals of 22.05 and 11.025 kHz key sounds live near the top
    // of the band; the filter that stops the mirror images must not take
    // their level with them.
    struct Case {
        int rate;
        double reference;  // well inside the band
        double tone;
        double leastDb;  // the tone's level against the reference's
    };
    const Case cases[] = {
        {22050, 2000, 9750, -1},  {22050, 2000, 10050, -1}, {22050, 2000, 10500, -6},
        {11025, 1000, 4875, -1},  {11025, 1000, 5025, -1},  {11025, 1000, 5250, -6},
        {32000, 2000, 14500, -1},
    };
    const double amplitude = 16000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tone << " Hz at " << c.rate << " Hz");
        double levels[2];
        const double tones[2] = {c.reference, c.tone};
        for (int i = 0; i < 2; ++i) {
            int sound = KitLoadSound(
                Write("tone.wav", ToneWav(c.rate, 1, tones[i], amplitude)).c_str(), 3, -1);
            uint32_t bytes = 0;
            const auto* samples =
                reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
            ASSERT_NE(samples, nullptr);
            levels[i] = LevelAt(samples, static_cast<long>(bytes / 4), tones[i]);
        }
        EXPECT_NEAR(levels[0], amplitude, amplitude * 0.06);
        EXPECT_GT(20 * std::log10(levels[1] / levels[0]), c.leastDb);
    }
}

TEST_F(SoundQualityTest, EveryChannelOfAWideWavReachesTheStereoPair) {
    struct Case {
        const char* what;
        int channels;
        std::vector<int> sounding;
    };
    const Case cases[] = {
        {"four channels, the rear pair", 4, {2, 3}}, {"5.1, the centre", 6, {2}},
        {"5.1, the rear pair", 6, {4, 5}},           {"5.1, the front pair", 6, {0, 1}},
        {"7.1, the side pair", 8, {6, 7}},
    };
    const double amplitude = 16000;
    for (int rate : {44100, 22050}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << rate << " Hz");
            int sound = KitLoadSound(
                Write("wide.wav", ToneWav(rate, c.channels, 1000, amplitude, c.sounding)).c_str(),
                3, -1);
            uint32_t bytes = 0;
            const auto* samples =
                reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
            ASSERT_NE(samples, nullptr);
            const long frames = static_cast<long>(bytes / 4);
            EXPECT_NEAR(frames, 22050, 2);
            // Not silent: a tenth of the level at least on each side.
            EXPECT_GT(LevelAt(samples, frames, 1000, 0), amplitude / 10);
            EXPECT_GT(LevelAt(samples, frames, 1000, 1), amplitude / 10);
            // Nor louder than full scale.
            EXPECT_LT(LevelAt(samples, frames, 1000, 0), amplitude * 1.06);
            EXPECT_LT(LevelAt(samples, frames, 1000, 1), amplitude * 1.06);
        }
    }
}

}  // namespace
