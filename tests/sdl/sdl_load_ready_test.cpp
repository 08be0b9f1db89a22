// sdl_load_ready_test.cpp -- a chart counts as loaded only once every key
// sound is decoded: the summary never shows while the kit's workers still
// decode, a key held through loading returns only then, and no sound of the
// play waits for its decoding when it first plays.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "chart/chart_data.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/front_temp_folder.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// Key sounds of the chart besides its background sound: enough that the
// workers are still busy when the chart's lines are done.
constexpr int kKeySounds = 300;

// The summary's first line is on the window: the loading screens leave that
// corner black.
bool WindowShowsSummary() {
    int lit = 0;
    for (int y = 10; y < 26; ++y) {
        for (int x = 10; x < 110; ++x) lit += SdlTestWindowPixel(x, y) > 0;
    }
    return lit > 20;
}

// Decodes pending at the pumps while the window showed the summary, the most
// seen; -1 while it never showed. The first such pump presses V when the
// summary is to end.
int pendingAtSummary = -1;
bool endSummary = false;

void AtPump() {
    if (WindowShowsSummary()) {
        int pending = SdlTestSoundDecodesPending();
        if (pending > pendingAtSummary) pendingAtSummary = pending;
        if (endSummary) {
            SdlTestPushKey("V", 1);
            return;
        }
    }
    SdlTestAtPump(1, AtPump);
}

std::string Index(int i) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::string(1, digits[i / 36]) + digits[i % 36];
}

// A chart whose key sounds come first and whose background sound at position
// 0, a 32-second Ogg, is defined last, so it is queued behind all of them.
void WriteSong(const TempWorkingFolder& folder) {
    std::string chart = "#TITLE ready\r\n#BPM 120\r\n";
    for (int i = 1; i <= kKeySounds; ++i) {
        chart += "#WAV" + Index(i) + " key" + std::to_string(i) + ".ogg\r\n";
    }
    const std::string bgm = Index(kKeySounds + 1);
    chart += "#WAV" + bgm + " bgm.ogg\r\n";
    chart += "#00001:" + bgm + "\r\n#00111:01\r\n#00112:02\r\n";
    folder.Write("song/ready.bms", chart);
    std::ifstream key(Fixture("key_stereo.ogg"), std::ios::binary);
    const std::string keyBytes((std::istreambuf_iterator<char>(key)), {});
    for (int i = 1; i <= kKeySounds; ++i) {
        folder.Write("song/key" + std::to_string(i) + ".ogg", keyBytes);
    }
    std::ifstream long_(Fixture("bgm_long.ogg"), std::ios::binary);
    folder.Write("song/bgm.ogg", std::string((std::istreambuf_iterator<char>(long_)), {}));
}

struct LoadReadyCase {
    const char* name;
    bool keyHeld;  // held from the selection through the whole load
};

struct SdlLoadReadyTest : SdlKitTest, ::testing::WithParamInterface<LoadReadyCase> {};

TEST_P(SdlLoadReadyTest, EveryKeySoundIsDecodedBeforeTheSummaryAndNoPlayWaits) {
    TempWorkingFolder folder;
    WriteSong(folder);
    pendingAtSummary = -1;
    endSummary = !GetParam().keyHeld;
    if (GetParam().keyHeld) {
        ASSERT_EQ(SdlTestPushKey("V", 1), 0);
    }
    SdlTestAtPump(1, AtPump);

    auto chart = std::make_unique<ChartData>();
    chart->highSpeed = 1.0;
    int file = KitOpenFile("song/ready.bms", 0);
    ReadMeasureLengths(*chart, file);
    KitCloseFile(file);
    file = KitOpenFile("song/ready.bms", 0);
    ASSERT_EQ(chart->LoadChart(file, "song/"), 0);
    KitCloseFile(file);

    if (GetParam().keyHeld) {
        EXPECT_EQ(pendingAtSummary, -1) << "a held key skips the summary";
    } else {
        EXPECT_EQ(pendingAtSummary, 0) << "the summary came while key sounds were decoding";
    }
    EXPECT_EQ(SdlTestSoundDecodesPending(), 0) << "loaded while key sounds were decoding";
    // The play's first frames: the background sound, then every key sound.
    const int waitedBefore = SdlTestSoundUsesThatWaited();
    for (int i = kKeySounds + 1; i >= 1; --i) {
        ASSERT_GT(chart->wavHandles[i], 0) << "slot " << i;
        EXPECT_EQ(KitPlaySound(chart->wavHandles[i], 1, 1), 0);
    }
    EXPECT_EQ(SdlTestSoundUsesThatWaited(), waitedBefore)
        << "a play waited for its sound's decoding";
    KitDeleteAllSounds();
    // V goes up again, as SDL keeps key states from one start-up to the next.
    SdlTestAtPump(0, nullptr);
    SdlTestPushKey("V", 0);
    KitProcessMessages();
}

INSTANTIATE_TEST_SUITE_P(Summary, SdlLoadReadyTest,
                         ::testing::Values(LoadReadyCase{"ShownUntilAKey", false},
                                           LoadReadyCase{"SkippedByAHeldKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
