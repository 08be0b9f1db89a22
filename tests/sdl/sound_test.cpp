// sound_test.cpp -- the SDL kit's sounds: WAV and Ogg Vorbis loading, the
// play buffers that quick repeats cycle through, stopping and releasing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_sound_decode.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/sdl/sound_files.h"
#include "tests/sdl/wav_file.h"

namespace {

namespace fs = std::filesystem;

// Reads VINDARO_SOURCE_DIR and falls back to "." when it is unset, so fixture paths are then
// resolved against the working directory.
std::string SourceDir() {
    const char* dir = std::getenv("VINDARO_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string Fixture(const char* name) { return SourceDir() + "/tests/data/sdl/" + name; }

// Reads the whole file in binary mode; a file that cannot be opened yields an empty vector rather
// than an error.
std::vector<char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

// Decodes the file on the calling thread, as the kit's workers would, into
// samples. Returns 0, or -1 when it does not load or decode.
int DecodeOnThisThread(const std::string& path, std::vector<uint8_t>& samples) {
    // Cleared first, so that either failure return leaves the caller with no samples at all.
    samples.clear();
    SoundSource* source = nullptr;
    if (SdlOpenSoundSource(path.c_str(), &source) != 0) return -1;
    uint8_t* pcm = nullptr;
    uint32_t bytes = 0;
    if (SdlDecodeSoundSource(source, &pcm, &bytes) != 0) return -1;
    // The decoded PCM is copied out and its buffer handed back with SDL_free, so the vector owns
    // the only copy the comparison uses.
    samples.assign(pcm, pcm + bytes);
    SDL_free(pcm);
    return 0;
}

class SoundTest : public SoundFolderTest {
protected:
    // A 3-second sound, long enough to still play throughout a test.
    int LoadLongSound(const char* name) {
        // 24000 frames at 8 kHz last three seconds; the 3 is the number of play buffers, the count
        // the quick-play tests below expect at most.
        return KitLoadSound(Write(name, MakeWav(8000, 1, 8, 24000)).c_str(), 3, -1);
    }
};

// Each case gives the length in 44.1 kHz frames, because every load is converted to the mix rate:
// 4000 frames at 8 kHz become 4000 × 44100 / 8000 = 22050, and 22050 at 22.05 kHz become 44100.
TEST_F(SoundTest, LoadsWavAndVorbisIntoTheMixFormat) {
    struct Case {
        const char* what;
        std::string path;
        long frames;  // at 44.1 kHz
    };
    const Case cases[] = {
        {"16-bit stereo WAV at 44.1 kHz", Write("a.wav", MakeWav(44100, 2, 16, 11025)), 11025},
        {"8-bit mono WAV at 8 kHz", Write("b.wav", MakeWav(8000, 1, 8, 4000)), 22050},
        {"16-bit mono WAV at 22.05 kHz", Write("c.wav", MakeWav(22050, 1, 16, 22050)), 44100},
        {"mono Vorbis at 44.1 kHz", Fixture("key_mono.ogg"), 13230},
        {"stereo Vorbis at 44.1 kHz", Fixture("key_stereo.ogg"), 22050},
        {"mono Vorbis at 22.05 kHz", Fixture("key_22k.ogg"), 17640},
        {"an Ogg file named .wav", Write("d.wav", ReadBytes(Fixture("key_tick.ogg"))), 3528},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = KitLoadSound(c.path.c_str(), 3, -1);
        // -1 is the failure value and 0 is never handed out as a handle, so both are ruled out.
        ASSERT_NE(sound, -1);
        EXPECT_NE(sound, 0);
        // Resampling may round the length by a few frames.
        EXPECT_NEAR(SdlTestSoundFrames(sound), c.frames, c.frames / 200 + 2);
    }
    // All seven cases, including the Ogg file named .wav, count as loaded: the content, not the
    // extension, picks the decoder.
    EXPECT_EQ(SdlTestSoundLoadedCount(), 7);
}

TEST_F(SoundTest, FindsAWindowsPathInAnyCase) {
    // Backslashes and wrong letter case in both a folder and the file name must still reach
    // tests/data/sdl/key_mono.ogg.
    std::string path = SourceDir() + "\\tests\\DATA\\sdl\\Key_Mono.OGG";
    EXPECT_GT(KitLoadSound(path.c_str(), 3, -1), 0);
}

TEST_F(SoundTest, MissingDamagedAndNonAudioFilesGiveMinusOne) {
    std::vector<char> ogg = ReadBytes(Fixture("key_stereo.ogg"));
    std::vector<char> wav = MakeWav(44100, 2, 16, 1000);
    // Forty bytes end inside the first Ogg page, before any header is whole.
    std::vector<char> oggCutInHeader(ogg.begin(), ogg.begin() + 40);
    std::vector<char> oggBadHeader = ogg;
    // Thirty bytes of the first page are overwritten, spoiling the Vorbis identification header.
    for (size_t i = 30; i < 60; ++i) oggBadHeader[i] = static_cast<char>(0x5a);
    // Thirty bytes stop inside the 44-byte canonical WAV header.
    std::vector<char> wavCutInHeader(wav.begin(), wav.begin() + 30);
    std::vector<char> wavBadFormat = wav;
    // Offset 20 of a canonical WAV header is the audio format field.
    wavBadFormat[20] = 0x77;  // an unknown encoding
    // Thirty-six bytes keep the whole fmt chunk but end where the data chunk would begin.
    std::vector<char> wavNoData(wav.begin(), wav.begin() + 36);
    std::vector<char> wavNoChannels = wav;
    // Offset 22 holds the channel count; only its low byte is cleared, which makes it zero for the
    // stereo file.
    wavNoChannels[22] = 0;
    const std::string text = "#WAV01 kick.wav\r\n";
    // A directory whose name ends in .wav must be refused like a damaged file.
    fs::create_directories(folder / "folder.wav");
    const std::string cases[] = {
        (folder / "missing.wav").string(),
        Write("empty.wav", {}),
        Write("text.ogg", std::vector<char>(text.begin(), text.end())),
        Write("cut.ogg", oggCutInHeader),
        Write("bad.ogg", oggBadHeader),
        Write("nothing.wav", MakeWav(44100, 2, 16, 0)),
        Write("cut.wav", wavCutInHeader),
        Write("bad.wav", wavBadFormat),
        Write("nodata.wav", wavNoData),
        Write("nochannels.wav", wavNoChannels),
        (folder / "folder.wav").string(),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(KitLoadSound(path.c_str(), 3, -1), -1);
    }
    EXPECT_EQ(KitLoadSound(nullptr, 3, -1), -1);
    // No failed load leaves a sound counted as loaded.
    EXPECT_EQ(SdlTestSoundLoadedCount(), 0);
}

TEST_F(SoundTest, ASoundWhoseDecodingFailsPlaysNothing) {
    // Their headers are whole, so the load takes them.
    std::vector<char> ogg = ReadBytes(Fixture("key_stereo.ogg"));
    // A quarter of the file is cut off; per the case comment, no page of sound remains after the
    // headers.
    ogg.resize(ogg.size() * 3 / 4);
    std::vector<char> wav = MakeWav(44100, 2, 16, 1000);
    // Offset 34 of a canonical WAV header is bits per sample.
    wav[34] = 12;  // bits per sample that PCM does not have
    const std::string cases[] = {
        Write("nothing.ogg", ogg),  // not one page of sound after the headers
        Write("twelve.wav", wav),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        int sound = KitLoadSound(path.c_str(), 3, -1);
        // Loading only checks the headers, so it hands out a handle; the failure shows up later,
        // when the decoded samples are needed.
        ASSERT_GT(sound, 0);
        EXPECT_EQ(KitPlaySound(sound, 1, 1), -1);
        EXPECT_EQ(SdlTestSoundMixerPlaying(), 0);
        // Stopping a valid handle succeeds even though nothing ever played on it.
        EXPECT_EQ(KitStopSound(sound), 0);
        EXPECT_EQ(SdlTestSoundFrames(sound), 0);
        // Starts at 1, so the check below shows the call wrote 0 rather than leaving the value
        // untouched.
        uint32_t bytes = 1;
        EXPECT_EQ(SdlTestSoundSamples(sound, &bytes), nullptr);
        EXPECT_EQ(bytes, 0u);
    }
}

TEST_F(SoundTest, AWavFileCutShortKeepsWhatItHas) {
    std::vector<char> wav = MakeWav(44100, 2, 16, 10000);
    // The 44-byte header plus 6000 frames of 4 bytes (16-bit stereo) is kept, while the header
    // still declares 10000 frames.
    wav.resize(44 + 4 * 6000);
    int sound = KitLoadSound(Write("cut.wav", wav).c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(SdlTestSoundFrames(sound), 6000);
}

TEST_F(SoundTest, AFourthQuickPlayCutsTheOldest) {
    int sound = LoadLongSound("long.wav");
    ASSERT_GT(sound, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sound), 3);
    // Play-order stamps rise with each play; 0 would mean the buffer never played.
    unsigned first = SdlTestSoundBufferPlayOrder(sound, 0);
    unsigned second = SdlTestSoundBufferPlayOrder(sound, 1);
    unsigned third = SdlTestSoundBufferPlayOrder(sound, 2);
    ASSERT_NE(first, 0u);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    // With all three buffers busy, the buffer holding the oldest play (buffer 0) is taken over by
    // the new one.
    EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sound), 3);
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 3) << "the fourth play must replace one, not add one";
    EXPECT_GT(SdlTestSoundBufferPlayOrder(sound, 0), third) << "buffer 0 held the oldest play";
    EXPECT_EQ(SdlTestSoundBufferPlayOrder(sound, 1), second);
    EXPECT_EQ(SdlTestSoundBufferPlayOrder(sound, 2), third);
}

TEST_F(SoundTest, OneBufferRestartsItsSound) {
    // The second argument is 1, a single play buffer, so the second play can only restart it.
    int sound = KitLoadSound(Write("one.wav", MakeWav(8000, 1, 8, 24000)).c_str(), 1, -1);
    ASSERT_GT(sound, 0);
    KitPlaySound(sound, 1, 1);
    KitPlaySound(sound, 1, 1);
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 1);
}

TEST_F(SoundTest, StopSoundStopsEveryBufferOfThatSoundOnly) {
    int stopped = LoadLongSound("stopped.wav");
    int other = LoadLongSound("other.wav");
    for (int i = 0; i < 3; ++i) KitPlaySound(stopped, 1, 1);
    KitPlaySound(other, 1, 1);
    EXPECT_EQ(KitStopSound(stopped), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(stopped), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(other), 1);
    // It plays again afterwards.
    KitPlaySound(stopped, 1, 1);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(stopped), 1);
}

TEST_F(SoundTest, ManyPlaysAtOnceAllSound) {
    // More plays than the mixer's first channels: it takes more.
    std::vector<int> sounds;
    // 100 sounds × 3 buffers = 300 plays at once, which needs the mixer to add channels as it
    // goes.
    for (int i = 0; i < 100; ++i) {
        std::string name = "many" + std::to_string(i) + ".wav";
        sounds.push_back(
            KitLoadSound(Write(name.c_str(), MakeWav(8000, 1, 8, 24000)).c_str(), 3, -1));
    }
    // Every one decoded first, so that all the plays fall within the sounds'
    // three seconds.
    for (int sound : sounds) ASSERT_GT(SdlTestSoundFrames(sound), 0);
    for (int sound : sounds) {
        for (int i = 0; i < 3; ++i) KitPlaySound(sound, 1, 1);
    }
    // Every play is still sounding, since each sound is three seconds long and all were decoded
    // before any play.
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 300);
    for (int sound : sounds) EXPECT_EQ(SdlTestSoundPlayingBuffers(sound), 3);
}

TEST_F(SoundTest, DeleteAllSoundsStopsAndReleasesEverySound) {
    int first = LoadLongSound("first.wav");
    int second = KitLoadSound(Fixture("key_stereo.ogg").c_str(), 3, -1);
    KitPlaySound(first, 1, 1);
    KitPlaySound(second, 1, 1);
    EXPECT_EQ(KitDeleteAllSounds(), 0);
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 0);
    EXPECT_EQ(SdlTestSoundLoadedCount(), 0);
    // A deleted handle reports -1 frames, unlike a sound whose decoding failed, which reports 0.
    EXPECT_EQ(SdlTestSoundFrames(first), -1);
    EXPECT_EQ(KitPlaySound(first, 1, 1), -1);
    EXPECT_EQ(KitStopSound(second), -1);
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 0);
    // The freed slots are used again under new handles.
    int again = LoadLongSound("again.wav");
    EXPECT_GT(again, 0);
    // The reused slot gets a handle different from both old ones, and the old handle stays dead
    // afterwards.
    EXPECT_NE(again, first);
    EXPECT_NE(again, second);
    EXPECT_EQ(KitPlaySound(first, 1, 1), -1);
}

TEST_F(SoundTest, HandlesThatNameNoSoundDoNothing) {
    int sound = LoadLongSound("kept.wav");
    KitPlaySound(sound, 1, 1);
    // Zero, negative, a neighbour of a live handle and a huge value all have to be refused; the
    // test also expects 1 to name no sound here.
    for (int handle : {0, -1, 1, sound + 1, 123456789}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(KitPlaySound(handle, 1, 1), -1);
        EXPECT_EQ(KitStopSound(handle), -1);
    }
    // None of the refused calls disturbed the one real play.
    EXPECT_EQ(SdlTestSoundMixerPlaying(), 1);
}

TEST_F(SoundTest, WithoutADeviceSoundsLoadAndPlayNothing) {
    // Closing the device first: a load still decodes (13230 frames), and play and stop report
    // success but no buffer sounds.
    SdlSoundStop();
    int sound = KitLoadSound(Fixture("key_mono.ogg").c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    EXPECT_EQ(SdlTestSoundFrames(sound), 13230);
    EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(KitStopSound(sound), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sound), 0);
    // Loaded before the device opened, it plays once it has.
    ASSERT_EQ(SdlSoundStart(), 0);
    EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sound), 1);
}

TEST_F(SoundTest, BitsAndChannelsBecomeSixteenBitStereo) {
    std::vector<char> stereo = MakeWav(44100, 2, 16, 100);
    SetWav16Samples(stereo, 2, [](int, int c) { return c == 0 ? -3000 : 5000; });
    std::vector<char> quad = MakeWav(44100, 4, 16, 100);
    SetWav16Samples(quad, 4, [](int, int c) { return 1000 * (c + 1); });
    struct Case {
        const char* what;
        std::vector<char> wav;
        int left, right;  // every sample of the first 50 frames
    };
    const Case cases[] = {
        {"8-bit mono", MakeWav(44100, 1, 8, 100), 12 * 256, 12 * 256},
        {"8-bit stereo", MakeWav(44100, 2, 8, 100), 12 * 256, 12 * 256},
        {"16-bit mono", MakeWav(44100, 1, 16, 100), 2000, 2000},
        {"16-bit stereo", stereo, -3000, 5000},
        // SDL's weights: each rear channel mostly on its own side.
        {"16-bit, four channels: all mixed into the pair", quad, 2378, 2938},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = KitLoadSound(Write("bits.wav", c.wav).c_str(), 3, -1);
        uint32_t bytes = 0;
        const auto* samples = reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
        ASSERT_NE(samples, nullptr);
        // 100 frames × 2 channels × 2 bytes = 400 bytes; the files are already at 44.1 kHz, so no
        // resampling changes the length.
        ASSERT_EQ(bytes, 400u);
        for (int f = 0; f < 50; ++f) {
            ASSERT_EQ(samples[2 * f], c.left) << "frame " << f;
            ASSERT_EQ(samples[2 * f + 1], c.right) << "frame " << f;
        }
    }
}

TEST_F(SoundTest, ARateChangeKeepsTheToneAndAddsNoMirrorImage) {
    struct Case {
        const char* what;
        int rate;
        double tone;   // in the file
        double image;  // where a plain interpolation would mirror it
    };
    // The image sits at the source rate minus the tone: 22050 − 5000 = 17050 and 11025 − 3000 =
    // 8025; near the band edge, 22050 − 8800 = 13250.
    const Case cases[] = {
        {"22.05 kHz", 22050, 5000, 17050},
        {"11.025 kHz", 11025, 3000, 8025},
        // Near the top of the band the filter keeps flat.
        {"22.05 kHz, top of the band", 22050, 8800, 13250},
        {"11.025 kHz, top of the band", 11025, 4400, 6625},
    };
    const double pi = 3.14159265358979323846;
    const double amplitude = 16000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Half a second in every case, so the converted sound is always about 22050 frames long.
        std::vector<char> wav = MakeWav(c.rate, 1, 16, c.rate / 2);
        SetWav16Samples(wav, 1, [&](int f, int) {
            return static_cast<int>(amplitude * std::sin(2 * pi * c.tone * f / c.rate));
        });
        int sound = KitLoadSound(Write("tone.wav", wav).c_str(), 3, -1);
        uint32_t bytes = 0;
        const auto* samples = reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
        ASSERT_NE(samples, nullptr);
        long frames = static_cast<long>(bytes / 4);
        ASSERT_NEAR(frames, 22050, 2);
        EXPECT_NEAR(LevelAt(samples, frames, c.tone), amplitude, amplitude * 0.06);  // 0.5 dB
        // amplitude / 1000 is 16, sixty decibels below the tone.
        EXPECT_LT(LevelAt(samples, frames, c.image), amplitude / 1000) << "60 dB down at least";
    }
}

TEST_F(SoundTest, OddRatesLoadWithinBounds) {
    // A loader may refuse these rates; if it accepts one, the length must stay between 0 and 20
    // minutes, 52,920,000 frames. At 2,000,000,000 Hz the 1000 frames scale to about 0.02, so zero
    // frames is allowed.
    for (int rate : {300, 1000000, 2000000000}) {
        SCOPED_TRACE(rate);
        int sound = KitLoadSound(Write("odd.wav", MakeWav(rate, 1, 16, 1000)).c_str(), 3, -1);
        long frames = SdlTestSoundFrames(sound);
        if (sound != -1) {
            EXPECT_GE(frames, 0);
            EXPECT_LE(frames, 44100L * 60 * 20);
        }
    }
}

TEST_F(SoundTest, WorkersDecodeTheSameSamplesAsOneThread) {
    // Ogg Vorbis fixtures and WAV files of every rate, channel count and bit
    // depth, each of its own length, all loaded before any is looked at.
    const char* oggs[] = {"key_mono.ogg", "key_stereo.ogg", "key_tick.ogg", "key_22k.ogg"};
    const int rates[] = {11025, 22050, 44100};
    std::vector<std::string> paths;
    // Even files cycle through the four Ogg fixtures. For odd ones, with k = i / 2, the rate
    // cycles over k % 3, the channel count is 1 + k / 3 % 2 and the depth is 8 × (1 + k / 6 % 2).
    // For example, i = 7 gives k = 3: 11025 Hz, 2 channels, 8 bits and 1679 frames.
    for (int i = 0; i < 64; ++i) {
        std::string name = "same" + std::to_string(i);
        if (i % 2 == 0) {
            paths.push_back(Write((name + ".ogg").c_str(), ReadBytes(Fixture(oggs[i / 2 % 4]))));
        } else {
            int k = i / 2;
            std::vector<char> wav =
                MakeWav(rates[k % 3], 1 + k / 3 % 2, 8 * (1 + k / 6 % 2), 1000 + 97 * i);
            paths.push_back(Write((name + ".wav").c_str(), wav));
        }
    }
    std::vector<int> sounds;
    // All 64 are loaded before any is inspected, so the workers decode them side by side.
    for (const std::string& path : paths) sounds.push_back(KitLoadSound(path.c_str(), 3, -1));
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        std::vector<uint8_t> alone;
        ASSERT_EQ(DecodeOnThisThread(paths[i], alone), 0);
        uint32_t bytes = 0;
        const uint8_t* samples = SdlTestSoundSamples(sounds[i], &bytes);
        ASSERT_NE(samples, nullptr);
        ASSERT_EQ(bytes, alone.size());
        // The worker result must match the single-thread decode byte for byte, not just in length.
        EXPECT_EQ(std::memcmp(samples, alone.data(), bytes), 0);
    }
}

TEST_F(SoundTest, ASoundUsedWhileDecodingWaitsForIt) {
    std::string path = Write("busy.ogg", ReadBytes(Fixture("key_stereo.ogg")));
    std::vector<int> sounds;
    // All 200 loads name one file and are queued at once; each call below must wait for its own
    // sound's decoding to finish.
    for (int i = 0; i < 200; ++i) sounds.push_back(KitLoadSound(path.c_str(), 3, -1));
    // Asked at once, whether or not a worker has come to them yet.
    EXPECT_EQ(KitPlaySound(sounds[199], 1, 1), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sounds[199]), 1);
    EXPECT_EQ(KitStopSound(sounds[150]), 0);
    EXPECT_EQ(SdlTestSoundFrames(sounds[100]), 22050);
    EXPECT_EQ(KitPlaySound(sounds[0], 1, 1), 0);
    // The first play may have ended by now, however long the others took.
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sounds[0]), 1);
}

TEST_F(SoundTest, DeletingEverySoundWhileDecodingLeavesNoWorkerBusy) {
    std::string path = Write("busy.ogg", ReadBytes(Fixture("key_stereo.ogg")));
    std::vector<int> sounds;
    // Three hundred loads are queued, so most are still pending when the delete comes.
    for (int i = 0; i < 300; ++i) sounds.push_back(KitLoadSound(path.c_str(), 3, -1));
    EXPECT_EQ(KitDeleteAllSounds(), 0);
    // Deleting waits for or cancels every queued decode: none is left pending afterwards.
    EXPECT_EQ(SdlTestSoundDecodesPending(), 0);
    EXPECT_EQ(SdlTestSoundLoadedCount(), 0);
    EXPECT_EQ(KitPlaySound(sounds[299], 1, 1), -1);
    EXPECT_EQ(SdlTestSoundFrames(sounds[0]), -1);
    // Sounds load as before afterwards.
    int again = KitLoadSound(path.c_str(), 3, -1);
    EXPECT_EQ(SdlTestSoundFrames(again), 22050);
}

TEST_F(SoundTest, StoppingTheSoundEndsTheWorkers) {
    std::string path = Write("busy.ogg", ReadBytes(Fixture("key_stereo.ogg")));
    for (int i = 0; i < 100; ++i) KitLoadSound(path.c_str(), 3, -1);
    // Loading started at least one worker thread.
    EXPECT_GT(SdlTestSoundWorkerThreads(), 0);
    SdlSoundStop();
    // Stopping the sound system ends every worker, drops queued decodes and releases all loaded
    // sounds.
    EXPECT_EQ(SdlTestSoundWorkerThreads(), 0);
    EXPECT_EQ(SdlTestSoundDecodesPending(), 0);
    EXPECT_EQ(SdlTestSoundLoadedCount(), 0);
    // The next load starts them again.
    ASSERT_EQ(SdlSoundStart(), 0);
    EXPECT_EQ(SdlTestSoundFrames(KitLoadSound(path.c_str(), 3, -1)), 22050);
}

}  // namespace
