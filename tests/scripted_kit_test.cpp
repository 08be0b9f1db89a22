// scripted_kit_test.cpp -- the scripted kit driven as a screen drives it:
// input from the script at each poll, the window's close, the clock, the
// record of draws, and media handles that know their files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/kit_test_files.h"

namespace {

// Full path of a named test fixture, as KitFixture gives it.
std::string Fixture(const std::string& name) { return KitFixture(name); }

// The first Ogg page of a Theora stream with its identification header.
std::string TheoraHeader(int width, int height) {
    // The identification packet is 42 bytes. Bytes 10 to 13 hold width and height in 16-pixel
    // blocks, rounded up and big-endian. Bytes 14 to 19 hold the exact width and height in three
    // big-endian bytes each. For 320 x 240, (320 + 15) / 16 = 20 and (240 + 15) / 16 = 15, so
    // bytes 10 to 13 are 0, 20, 0, 15 and bytes 14 to 16 are 0, 1, 64.
    std::string packet(42, '\0');
    packet[0] = '\x80';
    packet.replace(1, 6, "theora");
    packet[7] = 3;
    packet[8] = 2;
    packet[10] = static_cast<char>((width + 15) / 16 >> 8);
    packet[11] = static_cast<char>((width + 15) / 16);
    packet[12] = static_cast<char>((height + 15) / 16 >> 8);
    packet[13] = static_cast<char>((height + 15) / 16);
    packet[14] = static_cast<char>(width >> 16);
    packet[15] = static_cast<char>(width >> 8);
    packet[16] = static_cast<char>(width);
    packet[17] = static_cast<char>(height >> 16);
    packet[18] = static_cast<char>(height >> 8);
    packet[19] = static_cast<char>(height);
    std::string page = "OggS";
    page += std::string(1, '\0') + '\x02' + std::string(20, '\0');  // version, BOS, positions
    page += '\x01';                                                 // one segment
    // The single lacing value is the packet's length, 42, which fits in one segment because it is
    // under 255.
    page += static_cast<char>(packet.size());
    return page + packet;
}

// Resetting the script both before and after each test keeps one test's scheduled input, clock and
// call record out of the next.
class ScriptedKit : public testing::Test {
protected:
    void SetUp() override { ScriptReset(); }
    void TearDown() override { ScriptReset(); }

    // Reads the 256-entry key table the way a screen polls it and returns the held codes in
    // ascending order, which is why expected lists name keys in code order, such as KeyS before
    // KeyZ.
    static std::vector<int> HeldKeys() {
        char keys[256];
        KitKeyState(keys);
        std::vector<int> held;
        for (int i = 0; i < 256; ++i)
            if (keys[i] != 0) held.push_back(i);
        return held;
    }
};

// The tap holds Z from 100 up to but not including 150, and S goes down at 120 and stays; no
// change shows until a poll reads the table at or after its time.
TEST_F(ScriptedKit, ScriptedPressShowsAtThePollAtItsTime) {
    ScriptTapKey(100, KeyZ, 50);
    ScriptKeyAt(120, KeyS, true);
    EXPECT_TRUE(HeldKeys().empty());
    ScriptSetMillis(99);
    EXPECT_TRUE(HeldKeys().empty());
    ScriptAdvanceMillis(1);
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyZ});
    ScriptSetMillis(149);
    EXPECT_EQ(HeldKeys(), (std::vector<int>{KeyS, KeyZ}));
    ScriptSetMillis(150);
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyS});
    // Back in time the script is replayed.
    ScriptSetMillis(110);
    // At 110 only the tap at 100 has happened, so Z is held again and S, due at 120, is not.
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyZ});
    // A change scheduled in the past takes effect at once, after what it follows.
    ScriptKeyAt(105, KeyZ, false);
    // The release at 105 is applied after the press at 100 that it follows, so Z ends up released.
    EXPECT_TRUE(HeldKeys().empty());
    // ScriptSetKey changes the table at the current time, without a schedule.
    ScriptSetKey(KeyEscape, true);
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyEscape});
    // Codes outside the table are ignored.
    ScriptSetKey(256, true);
    ScriptSetKey(-1, true);
    EXPECT_EQ(HeldKeys(), std::vector<int>{KeyEscape});
}

// Pad, mouse and key changes come due at 10, 20 and 30, so before 10 neither the pad nor any input
// class reads as active.
TEST_F(ScriptedKit, JoypadAndAnyInput) {
    ScriptPadAt(10, PadButton0 << 3);
    ScriptMouseAt(20, true);
    ScriptKeyAt(30, KeyX, true);
    EXPECT_EQ(KitPadState(1), 0);
    EXPECT_EQ(KitAnyInput(InputKeyboard | InputPad | InputMouse), 0);
    ScriptSetMillis(10);
    EXPECT_EQ(KitPadState(1), PadButton0 << 3);
    // Only pad 1 carries the scripted buttons.
    EXPECT_EQ(KitPadState(2), 0);
    EXPECT_NE(KitAnyInput(InputPad), 0);
    // KitAnyInput looks only at the classes in its mask, so the pad alone does not count as
    // keyboard or mouse input.
    EXPECT_EQ(KitAnyInput(InputKeyboard | InputMouse), 0);
    ScriptSetMillis(20);
    EXPECT_NE(KitAnyInput(InputMouse), 0);
    EXPECT_EQ(KitAnyInput(InputKeyboard), 0);
    ScriptSetMillis(30);
    EXPECT_NE(KitAnyInput(InputKeyboard), 0);

    ScriptSetPadAttached(false);
    // With the pad detached its reading is 0, whatever buttons the script set.
    EXPECT_EQ(KitPadState(1), 0);
    ScriptSetKey(KeyX, false);
    // A mouse change scheduled at the current time, 30, takes effect at the next poll, leaving
    // nothing held.
    ScriptMouseAt(30, false);
    EXPECT_EQ(KitAnyInput(InputKeyboard | InputPad | InputMouse), 0);
}

TEST_F(ScriptedKit, WindowCloseAndTimeLimitEndTheLoop) {
    ScriptCloseWindowAt(500);
    int frames = 0;
    // KitProcessMessages returns nonzero once the window is closed; the frame cap only stops a
    // runaway loop.
    while (KitProcessMessages() == 0) {
        KitPresent();
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, 32);  // 16 ms a frame: the 32nd present reaches 512
    EXPECT_EQ(KitMillis(), 512);

    // After the reset the clock starts again from 0 and each present moves it 10 ms, so ten
    // presents reach the 100 ms limit.
    ScriptReset();
    ScriptSetTimeLimit(100);
    ScriptSetPresentMillis(10);
    frames = 0;
    while (KitProcessMessages() == 0) {
        KitPresent();
        ++frames;
        ASSERT_LT(frames, 1000);
    }
    EXPECT_EQ(frames, 10);
    // Waiting goes on for its full time after the close.
    KitWait(1500);
    // The wait starts at 100, where the limit ended the loop, and runs to 1600; Sleep then adds
    // its 16 ms.
    EXPECT_EQ(KitMillis(), 1600);
    Sleep(16);
    EXPECT_EQ(KitMillis(), 1616);
    // A Wait record keeps the asked duration in a, while a Sleep record keeps the clock at the
    // call, 1600, not at its end.
    ASSERT_EQ(ScriptCallsOf(ScriptOp::Wait).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Wait)[0].a, 1500);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Sleep)[0].millis, 1600);
}

TEST_F(ScriptedKit, WaitKeyWaitsForReleaseThenAPress) {
    // Escape still held from the play must be let go first.
    ScriptSetKey(KeyEscape, true);
    // Escape goes up at 300, and only a press after that release, at 400, can end the wait.
    ScriptKeyAt(300, KeyEscape, false);
    ScriptKeyAt(400, KeyZ, true);
    ScriptKeyAt(400, KeyS, true);
    EXPECT_EQ(KitWaitKey(), KeyS);  // the lowest code of the keys that went down
    EXPECT_EQ(KitMillis(), 400);

    // Keys still held from before keep it waiting; a joypad button gives -1.
    ScriptKeyAt(450, KeyZ, false);
    ScriptKeyAt(450, KeyS, false);
    ScriptPadAt(600, PadButton0);
    // The releases at 450 clear the keys, so the pad button at 600 ends this wait, with -1 rather
    // than a key code.
    EXPECT_EQ(KitWaitKey(), -1);
    EXPECT_EQ(KitMillis(), 600);

    // ScriptSetPad(0) lets the button go now, so the mouse press at 700 is what ends the next
    // wait, again with -1.
    ScriptSetPad(0);
    ScriptMouseAt(700, true);
    EXPECT_EQ(KitWaitKey(), -1);

    // A window closed while waiting gives 0; once closed, 0 at once.
    ScriptMouseAt(800, false);
    ScriptCloseWindowAt(900);
    EXPECT_EQ(KitWaitKey(), 0);
    EXPECT_EQ(KitMillis(), 900);
    // The second call returns 0 without moving the clock, since the window is already closed.
    EXPECT_EQ(KitWaitKey(), 0);
    EXPECT_EQ(KitMillis(), 900);

    // Each of the five waits is recorded, the closed ones included; the first record holds its
    // result, KeyS, and the clock when the call began, 0, not 400 when it returned.
    std::vector<ScriptCall> waits = ScriptCallsOf(ScriptOp::WaitKey);
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_EQ(waits[0].a, KeyS);
    EXPECT_EQ(waits[0].millis, 0);
}

TEST_F(ScriptedKit, WaitKeyWithNoInputEndsAtTheTimeLimit) {
    // With nothing scripted the wait runs to the 5000 ms limit and returns 0, and the poll
    // afterwards reports the end.
    ScriptSetTimeLimit(5000);
    EXPECT_EQ(KitWaitKey(), 0);
    EXPECT_EQ(KitMillis(), 5000);
    EXPECT_NE(KitProcessMessages(), 0);
}

// The clock moves from negative readings as from any other and stops at
// its end instead of wrapping round.
TEST_F(ScriptedKit, ClockAdvancesFromNegativeReadingsAndStopsAtItsEnd) {
    ScriptSetMillis(-100);
    ScriptAdvanceMillis(50);
    EXPECT_EQ(KitMillis(), -50);
    // INT_MAX - 5 plus 10 would overflow an int; the clock stays at INT_MAX instead.
    ScriptSetMillis(INT_MAX - 5);
    Sleep(10);
    EXPECT_EQ(KitMillis(), INT_MAX);
}

TEST_F(ScriptedKit, DrawsOfAFrameAreRecordedInOrder) {
    int image = KitLoadImage(Fixture("tiny.png").c_str(), 0);
    ASSERT_NE(image, -1);
    int font = CreateFontToHandle("MS UI Gothic", 20, -1, 0x12, -1, -1, 0, -1);
    ASSERT_NE(font, -1);
    // Dropping the load records makes the draws below start at index 0 of the record, and the
    // clock at 1000 shows in each record's millis.
    ScriptClearCalls();
    ScriptSetMillis(1000);

    KitDrawImage(10, 20, image, 1);
    KitSetBlendMode(KitBlendAdd, 128);
    KitDrawImageStretched(0, 0, 640, 480, image, 0);
    KitSetBlendMode(KitBlendNone, 0);
    // The text draw formats its arguments into SCORE 42%, while the font draw below takes its
    // string as written.
    KitDrawText(10, 330, KitColor(255, 255, 255), "%s %d%%", "SCORE", 42);
    KitDrawTextWithFont(5, 6, "%d stays as written", KitColor(1, 2, 3), font, 0, 0);
    // Handles -1 and 0 name no image; both draws are still recorded, as entries 6 and 7, with live
    // false.
    KitDrawImage(1, 1, -1, 1);
    KitDrawImage(1, 1, 0, 1);
    KitPresent();
    KitClearScreen();

    // The ten entries are the eight draws and blend changes in call order, entries 1 and 3 being
    // the blend changes, then Present and Clear.
    const std::vector<ScriptCall>& calls = ScriptCalls();
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_EQ(calls[0].op, ScriptOp::DrawImage);
    EXPECT_EQ(calls[0].x, 10);
    EXPECT_EQ(calls[0].y, 20);
    EXPECT_EQ(calls[0].handle, image);
    EXPECT_EQ(calls[0].transparent, 1);
    // Each draw records the blend mode in force when it was made.
    EXPECT_EQ(calls[0].blendMode, KitBlendNone);
    EXPECT_EQ(calls[0].millis, 1000);
    EXPECT_TRUE(calls[0].live);
    EXPECT_EQ(calls[2].op, ScriptOp::DrawImageStretched);
    EXPECT_EQ(calls[2].x2, 640);
    EXPECT_EQ(calls[2].y2, 480);
    EXPECT_EQ(calls[2].blendMode, KitBlendAdd);
    EXPECT_EQ(calls[2].blendStrength, 128);
    EXPECT_EQ(calls[4].op, ScriptOp::DrawText);
    EXPECT_EQ(calls[4].text, "SCORE 42%");
    // KitColor packs red, green and blue into bytes from high to low, so (255, 255, 255) is
    // 0xFFFFFF and (1, 2, 3) is 0x010203.
    EXPECT_EQ(calls[4].colour, 0xFFFFFF);
    EXPECT_EQ(calls[4].blendMode, KitBlendNone);
    EXPECT_EQ(calls[5].text, "%d stays as written");
    EXPECT_EQ(calls[5].font, font);
    EXPECT_EQ(calls[5].colour, 0x010203);
    // Draws of no image are recorded but draw nothing.
    EXPECT_FALSE(calls[6].live);
    EXPECT_FALSE(calls[7].live);
    EXPECT_EQ(calls[8].op, ScriptOp::Present);
    EXPECT_EQ(calls[9].op, ScriptOp::Clear);
    // Present moved the clock 16 ms, so Clear is recorded at 1016.
    EXPECT_EQ(calls[9].millis, 1016);
    // ScriptDrawnTexts lists only the texts of live text draws, in order.
    EXPECT_EQ(ScriptDrawnTexts(), (std::vector<std::string>{"SCORE 42%", "%d stays as written"}));

    KitDeleteImage(image);
    KitDeleteFont(font);
    // After release the handles name nothing: both draws are recorded as not live and add no drawn
    // text.
    KitDrawImage(0, 0, image, 0);
    KitDrawTextWithFont(0, 0, "gone", 0, font, 0, 0);
    EXPECT_FALSE(ScriptCalls().back().live);
    EXPECT_FALSE(ScriptCalls()[ScriptCalls().size() - 2].live);
    EXPECT_EQ(ScriptDrawnTexts().size(), 2u);
}

// file is one of four things: a fixture name after fixture:, a fixture to cut in half after
// truncated:, theora: for a generated movie header of the case's size, or otherwise the very bytes
// to write.
struct ImageCase {
    const char* name;
    std::string file;
    int width, height;  // -1: the load fails
};

// How a case reads in the test list (its name is already the test's suffix):
// what the load gives.
void PrintTo(const ImageCase& c, std::ostream* out) {
    if (c.width < 0)
        *out << "no image";
    else
        *out << c.width << " x " << c.height;
}

class ScriptedImages : public ScriptedKit, public testing::WithParamInterface<ImageCase> {};

TEST_P(ScriptedImages, SizeComesFromTheFile) {
    const ImageCase& c = GetParam();
    KitTempFolder folder;
    std::string path = c.file;
    // rfind from position 0 tests for the prefix; the substr offsets 8 and 10 are the lengths of
    // fixture: and truncated:.
    if (path.rfind("fixture:", 0) == 0) {
        path = Fixture(path.substr(8));
    } else if (path.rfind("truncated:", 0) == 0) {
        std::string bytes = ReadBytes(Fixture(path.substr(10)));
        // Keeping half the bytes, for example 50 of a 100-byte file, leaves the start of the file
        // but loses the rest.
        path = folder.Write("broken.img", bytes.substr(0, bytes.size() / 2));
    } else if (path.rfind("theora:", 0) == 0) {
        path = folder.Write("movie.ogv", TheoraHeader(c.width, c.height));
    } else {
        path = folder.Write("other.img", path);
    }
    int image = KitLoadImage(path.c_str(), 0);
    // Starting both at -7 shows that a failed size query leaves its outputs untouched.
    int width = -7, height = -7;
    if (c.width < 0) {
        EXPECT_EQ(image, -1);
        EXPECT_EQ(KitImageSize(image, &width, &height), -1);
        EXPECT_EQ(width, -7);
        EXPECT_EQ(ScriptLiveImages(), 0);
        return;
    }
    ASSERT_NE(image, -1);
    ASSERT_EQ(KitImageSize(image, &width, &height), 0);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // Both outputs may be null, and the query then only reports whether the handle is a live
    // image.
    EXPECT_EQ(KitImageSize(image, nullptr, nullptr), 0);
    EXPECT_EQ(ScriptImageWidth(image), c.width);
    EXPECT_EQ(ScriptLiveImages(), 1);
    KitDeleteImage(image);
    EXPECT_EQ(ScriptLiveImages(), 0);
    // Once released, the handle no longer has a size.
    EXPECT_EQ(KitImageSize(image, &width, &height), -1);
}

// The lambda below makes each case's name the test's suffix. The Text case writes its string as
// the file's bytes, and Empty writes a zero-byte file.
INSTANTIATE_TEST_SUITE_P(Images, ScriptedImages,
                         testing::Values(ImageCase{"Png", "fixture:tiny.png", 3, 2},
                                         ImageCase{"Jpeg", "fixture:tiny.jpg", 5, 4},
                                         ImageCase{"Bmp", "fixture:tiny.bmp", 7, 6},
                                         ImageCase{"TheoraMovie", "theora:", 320, 240},
                                         ImageCase{"Missing", "fixture:missing.png", -1, -1},
                                         ImageCase{"TruncatedPng", "truncated:tiny.png", -1, -1},
                                         ImageCase{"TruncatedJpeg", "truncated:tiny.jpg", -1, -1},
                                         ImageCase{"TruncatedBmp", "truncated:tiny.bmp", -1, -1},
                                         ImageCase{"VorbisIsNoImage", "fixture:tiny.ogg", -1, -1},
                                         ImageCase{"Text", "#TITLE not an image\r\n", -1, -1},
                                         ImageCase{"Empty", "", -1, -1}),
                         [](const testing::TestParamInfo<ImageCase>& info) {
                             return std::string(info.param.name);
                         });

// The name is upper-cased and the separators turned to backslashes, yet the load finds the
// fixture, and the LoadImage record keeps the path exactly as passed.
TEST_F(ScriptedKit, ImagePathsResolveLikeFiles) {
    std::string path = Fixture("TINY.PNG");
    for (char& c : path)
        if (c == '/') c = '\\';
    int image = KitLoadImage(path.c_str(), 0);
    EXPECT_NE(image, -1);
    ASSERT_EQ(ScriptCallsOf(ScriptOp::LoadImage).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::LoadImage)[0].text, path);
}

TEST_F(ScriptedKit, ImageGridCutsCells) {
    int cells[8];
    // Eight cells, four across and two down, each 16 x 16; every cell becomes a separate live
    // image.
    ASSERT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 8, 4, 2, 16, 16, cells, 0), 0);
    EXPECT_EQ(ScriptLiveImages(), 8);
    for (int cell : cells) {
        int width = 0, height = 0;
        ASSERT_EQ(KitImageSize(cell, &width, &height), 0);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
    }
    // The grid record holds the first cell's handle and the count of cells.
    EXPECT_EQ(ScriptCallsOf(ScriptOp::LoadImageGrid)[0].handle, cells[0]);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::LoadImageGrid)[0].a, 8);
    for (int cell : cells) KitDeleteImage(cell);
    EXPECT_EQ(ScriptLiveImages(), 0);

    // A grid larger than the image, or a missing file, gives -1 in every cell.
    int failed[5] = {1, 2, 3, 4, 5};
    // Five cells 13 wide need 65 pixels across.
    EXPECT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 5, 5, 1, 13, 16, failed, 0), -1);
    for (int cell : failed) EXPECT_EQ(cell, -1);
    EXPECT_EQ(KitLoadImageGrid(Fixture("none.png").c_str(), 4, 2, 2, 1, 1, failed, 0), -1);
    // More cells than the grid has.
    EXPECT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 5, 2, 2, 1, 1, failed, 0), -1);
    // None of the failed grid loads leaves an image behind.
    EXPECT_EQ(ScriptLiveImages(), 0);
}

TEST_F(ScriptedKit, SoundsLoadFromRealFilesAndAreReleased) {
    KitTempFolder folder;
    std::string wav = ReadBytes(Fixture("tiny.wav"));
    // A WAV cut to 30 bytes and PNG bytes under a .wav name both fail to load, so the name's
    // extension alone does not make a sound.
    std::string broken = folder.Write("broken.wav", wav.substr(0, 30));
    std::string notSound = folder.Write("image.wav", ReadBytes(Fixture("tiny.png")));

    int a = KitLoadSound(Fixture("tiny.wav").c_str(), 3, -1);
    int b = KitLoadSound(Fixture("tiny.ogg").c_str(), 3, -1);
    EXPECT_NE(a, -1);
    EXPECT_NE(b, -1);
    EXPECT_NE(a, b);
    EXPECT_EQ(KitLoadSound(broken.c_str(), 3, -1), -1);
    EXPECT_EQ(KitLoadSound(notSound.c_str(), 3, -1), -1);
    EXPECT_EQ(KitLoadSound(Fixture("none.wav").c_str(), 3, -1), -1);
    EXPECT_EQ(ScriptLiveSounds(), 2);
    EXPECT_EQ(ScriptSoundPath(a), Fixture("tiny.wav"));
    // The record keeps the load's second argument, 3, in a.
    EXPECT_EQ(ScriptCallsOf(ScriptOp::LoadSound)[0].a, 3);

    // Playing handle -1 is recorded as not live, and KitStopSound adds no PlaySound record, so two
    // plays remain.
    KitPlaySound(a, 1, 1);
    KitPlaySound(-1, 1, 1);
    KitStopSound(b);
    std::vector<ScriptCall> plays = ScriptCallsOf(ScriptOp::PlaySound);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].live);
    EXPECT_FALSE(plays[1].live);

    // Releasing all sounds clears their paths too, so a later play of the old handle is recorded
    // as not live.
    KitDeleteAllSounds();
    EXPECT_EQ(ScriptLiveSounds(), 0);
    EXPECT_EQ(ScriptSoundPath(a), "");
    KitPlaySound(a, 1, 1);
    EXPECT_FALSE(ScriptCallsOf(ScriptOp::PlaySound).back().live);
}

// Each kind of handle is checked only against its own kind. Size queries on a sound or font handle
// fail, and deleting a sound as an image or an image as a font releases nothing, so one of each
// stays live.
TEST_F(ScriptedKit, HandlesOfOneKindNameNothingOfAnother) {
    int sound = KitLoadSound(Fixture("tiny.wav").c_str(), 1, -1);
    int image = KitLoadImage(Fixture("tiny.png").c_str(), 0);
    int font = CreateFontToHandle("MS UI Gothic", 16, -1, 0x12, -1, -1, 0, -1);
    EXPECT_EQ(KitImageSize(sound, nullptr, nullptr), -1);
    EXPECT_EQ(KitImageSize(font, nullptr, nullptr), -1);
    KitDeleteImage(sound);
    KitDeleteFont(image);
    EXPECT_EQ(ScriptLiveSounds(), 1);
    EXPECT_EQ(ScriptLiveImages(), 1);
    EXPECT_EQ(ScriptLiveFonts(), 1);
}

TEST_F(ScriptedKit, LifeCycleSettingsAndFiles) {
    EXPECT_EQ(KitColor(255, 128, 1), 0xFF8001);
    // Window and font settings made before KitInit are kept. A forced init failure leaves the kit
    // stopped, and a second KitInit after a success still returns 0.
    ChangeWindowMode(1);
    KitSetWindowTitle("Vindaro");
    KitSetAlwaysRun(1);
    KitSetDefaultFont("MS UI Gothic", -1);
    KitSetDefaultFontType(0x12);
    ScriptFailInit(true);
    EXPECT_EQ(KitInit(), -1);
    EXPECT_FALSE(ScriptKitRunning());
    ScriptFailInit(false);
    EXPECT_EQ(KitInit(), 0);
    EXPECT_EQ(KitInit(), 0);
    EXPECT_TRUE(ScriptKitRunning());
    // Only the back buffer is accepted as a draw target; a rejected target leaves the current one
    // in place.
    EXPECT_EQ(KitSetDrawTarget(KitBackBuffer), 0);
    EXPECT_EQ(KitSetDrawTarget(12345), -1);
    EXPECT_EQ(ScriptDrawTarget(), KitBackBuffer);
    EXPECT_EQ(ScriptWindowed(), 1);
    EXPECT_EQ(ScriptWindowTitle(), "Vindaro");
    EXPECT_EQ(ScriptAlwaysRun(), 1);
    EXPECT_EQ(ScriptDefaultFont(), "MS UI Gothic");
    EXPECT_EQ(ScriptDefaultFontType(), 0x12);

    // KitOpenFile gives 0, not -1, for a missing file; both opens are recorded, but only the
    // successful one counts as open.
    int file = KitOpenFile(Fixture("tiny.wav").c_str(), 0);
    EXPECT_NE(file, 0);
    EXPECT_EQ(KitOpenFile(Fixture("none.txt").c_str(), 0), 0);
    EXPECT_EQ(ScriptOpenFiles(), 1);
    KitCloseFile(file);
    EXPECT_EQ(ScriptOpenFiles(), 0);
    std::vector<ScriptCall> opens = ScriptCallsOf(ScriptOp::OpenFile);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].handle, file);
    EXPECT_EQ(opens[1].handle, 0);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::CloseFile).size(), 1u);

    // A reset closes what a failed test left open.
    KitOpenFile(Fixture("tiny.wav").c_str(), 0);
    ScriptReset();
    EXPECT_EQ(ScriptOpenFiles(), 0);

    // After KitEnd the kit is stopped and the message poll reports the end.
    KitInit();
    KitEnd();
    EXPECT_FALSE(ScriptKitRunning());
    EXPECT_NE(KitProcessMessages(), 0);
}

}  // namespace
