// sound_sharing_test.cpp -- a file named by many slots is decoded once and
// shared, each slot with its own handle and play buffers; a file changed since
// is decoded anew; and the sounds of a chart stop growing at their limit.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/sdl/sound_files.h"
#include "tests/sdl/wav_file.h"

namespace {

namespace fs = std::filesystem;

class SoundSharingTest : public SoundFolderTest {
protected:
    void TearDown() override {
        SdlTestSetSoundDecodedLimit(kMaxDecodedBytes);
        SoundFolderTest::TearDown();
        ForgetFolderListings();
    }
    std::string CopyFixture(const char* fixture, const std::string& name) {
        const char* root = std::getenv("VINDARO_SOURCE_DIR");
        fs::path from = fs::path(root ? root : ".") / "tests/data/sdl" / fixture;
        fs::copy_file(from, folder / name, fs::copy_options::overwrite_existing);
        return (folder / name).string();
    }
    static void WaitDecoded(int sound) {
        while (KitSoundDecoding(sound) != 0) SDL_Delay(1);
    }
};

TEST_F(SoundSharingTest, OneFileNamedByManySlotsIsDecodedOnce) {
    // A chart's 1,295 slots all naming one 32-second background sound.
    const std::string path = CopyFixture("bgm_long.ogg", "bgm.ogg");
    std::vector<int> sounds;
    for (int i = 0; i < 1295; ++i) sounds.push_back(KitLoadSound(path.c_str(), 3, -1));
    for (int sound : sounds) WaitDecoded(sound);
    EXPECT_EQ(std::set<int>(sounds.begin(), sounds.end()).size(), sounds.size())
        << "every slot has a handle of its own";
    const long frames = SdlTestSoundFrames(sounds[0]);
    ASSERT_GT(frames, 44100 * 30);
    EXPECT_EQ(SdlTestSoundDecodedBytes(), frames * 4) << "the samples are held once";
    uint32_t bytes = 0;
    const uint8_t* samples = SdlTestSoundSamples(sounds[0], &bytes);
    for (int sound : {sounds[1], sounds[700], sounds[1294]}) {
        uint32_t other = 0;
        EXPECT_EQ(SdlTestSoundSamples(sound, &other), samples);
        EXPECT_EQ(other, bytes);
    }
    // Each slot plays on buffers of its own: stopping one leaves the others.
    for (int sound : {sounds[0], sounds[1], sounds[2]}) EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(KitStopSound(sounds[1]), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sounds[0]), 1);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sounds[1]), 0);
    EXPECT_EQ(SdlTestSoundPlayingBuffers(sounds[2]), 1);
    for (int sound : sounds) EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    // Deleting them all frees the samples once, and loading starts afresh.
    EXPECT_EQ(KitDeleteAllSounds(), 0);
    EXPECT_EQ(SdlTestSoundDecodedBytes(), 0);
    EXPECT_EQ(SdlTestSoundFrames(KitLoadSound(path.c_str(), 3, -1)), frames);
}

TEST_F(SoundSharingTest, AFileChangedSinceItsLoadIsDecodedAnew) {
    const std::string path = Write("a.wav", MakeWav(44100, 2, 16, 1000));
    const int first = KitLoadSound(path.c_str(), 3, -1);
    EXPECT_EQ(SdlTestSoundFrames(first), 1000);
    // Another size.
    Write("a.wav", MakeWav(44100, 2, 16, 3000));
    const int second = KitLoadSound(path.c_str(), 3, -1);
    EXPECT_EQ(SdlTestSoundFrames(second), 3000);
    EXPECT_EQ(SdlTestSoundFrames(first), 1000) << "the first load keeps what it decoded";
    // The same size, written again later.
    Write("a.wav", MakeWav(44100, 2, 16, 3000));
    struct timespec later[2] = {{0, UTIME_OMIT}, {0, 0}};
    clock_gettime(CLOCK_REALTIME, &later[1]);
    later[1].tv_sec += 5;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    const int third = KitLoadSound(path.c_str(), 3, -1);
    uint32_t bytes = 0;
    EXPECT_NE(SdlTestSoundSamples(third, &bytes), SdlTestSoundSamples(second, &bytes));
    EXPECT_EQ(SdlTestSoundDecodedBytes(), (1000 + 3000 + 3000) * 4);
}

TEST_F(SoundSharingTest, PastTheLimitNoFurtherFileLoads) {
    const std::vector<char> wav = MakeWav(44100, 2, 16, 10000);  // 40,000 bytes decoded
    SdlTestSetSoundDecodedLimit(100000);
    std::vector<int> sounds;
    for (int i = 0; i < 3; ++i) {
        sounds.push_back(KitLoadSound(Write("k" + std::to_string(i) + ".wav", wav).c_str(), 3, -1));
        WaitDecoded(sounds.back());
    }
    EXPECT_EQ(SdlTestSoundFrames(sounds[0]), 10000);
    EXPECT_EQ(SdlTestSoundFrames(sounds[1]), 10000);
    EXPECT_EQ(SdlTestSoundFrames(sounds[2]), 0)
        << "the third would pass the limit: it plays nothing";
    EXPECT_EQ(KitPlaySound(sounds[2], 1, 1), -1);
    EXPECT_EQ(KitLoadSound(Write("k3.wav", wav).c_str(), 3, -1), -1);
    // A file held already takes no more memory: another slot still names it.
    const int again = KitLoadSound((folder / "k0.wav").c_str(), 3, -1);
    EXPECT_EQ(SdlTestSoundFrames(again), 10000);
    EXPECT_EQ(KitPlaySound(again, 1, 1), 0);
    // The next chart starts with nothing held.
    KitDeleteAllSounds();
    EXPECT_EQ(SdlTestSoundFrames(KitLoadSound((folder / "k3.wav").c_str(), 3, -1)), 10000);
}

}  // namespace
