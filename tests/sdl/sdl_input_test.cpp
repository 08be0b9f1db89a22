// sdl_input_test.cpp -- keyboard, joypad and mouse on the SDL kit, through
// events injected as the window system would send them.
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

using SdlInputTest = SdlKitTest;

struct KeyCase {
    const char* name;  // SDL's name of the key
    int code;          // its DirectInput code
};

const KeyCase kGameKeys[] = {
    {"Escape", KeyEscape}, {"Left Ctrl", KeyLeftControl},
    {"S", KeyS},           {"D", KeyD},
    {"F", KeyF},           {"Left Shift", KeyLeftShift},
    {"Z", KeyZ},           {"X", KeyX},
    {"C", KeyC},           {"V", KeyV},
    {"F5", KeyF5},         {"Up", KeyUp},
    {"Down", KeyDown},     {"Return", 0x1C},
    {"Right Ctrl", 0x9D},  {"Keypad Enter", 0x9C},
    {"Space", 0x39},       {"Right", 0xCD},
};

TEST_F(SdlInputTest, EachKeyLandsOnItsDirectInputCodeAlone) {
    for (const KeyCase& key : kGameKeys) {
        ASSERT_EQ(SdlTestPushKey(key.name, 1), 0) << key.name;
        KitProcessMessages();
        char keys[256];
        ASSERT_EQ(KitKeyState(keys), 0);
        for (int code = 0; code < 256; ++code) {
            EXPECT_EQ(keys[code], code == key.code ? 1 : 0) << key.name << " code " << code;
        }
        EXPECT_NE(KitAnyInput(InputKeyboard), 0);
        SdlTestPushKey(key.name, 0);
        KitProcessMessages();
        KitKeyState(keys);
        EXPECT_EQ(keys[key.code], 0) << key.name;
        EXPECT_EQ(KitAnyInput(InputKeyboard | InputPad | InputMouse), 0);
    }
}

TEST_F(SdlInputTest, FocusLossReleasesHeldKeys) {
    SdlTestPushKey("Z", 1);
    KitProcessMessages();
    SdlTestPushWindowEvent(SdlTestWindowEvent::FocusLost);
    SdlTestPushWindowEvent(SdlTestWindowEvent::FocusGained);
    KitProcessMessages();
    EXPECT_EQ(KitAnyInput(InputKeyboard), 0);
}

struct PadCase {
    const char* what;
    int axisX, axisY, hat, button;  // button -1: none
    int bits;
};

TEST_F(SdlInputTest, JoypadStickHatAndButtonsGiveTheirBits) {
    ASSERT_EQ(SdlTestAttachPad(2, 12, 1), 0);
    KitProcessMessages();
    const PadCase cases[] = {
        {"rest", 0, 0, 0, -1, 0},
        {"inside the dead zone", 9000, -9000, 0, -1, 0},
        {"stick left", -32768, 0, 0, -1, PadLeft},
        {"stick right", 32767, 0, 0, -1, PadRight},
        {"stick up", 0, -32768, 0, -1, PadUp},
        {"stick down and left", -32768, 32767, 0, -1, PadDown | PadLeft},
        {"hat up", 0, 0, 1, -1, PadUp},
        {"hat down", 0, 0, 4, -1, PadDown},
        {"button 0", 0, 0, 0, 0, PadButton0},
        {"button 9", 0, 0, 0, 9, PadButton0 << 9},
        {"button 11 with stick right", 32767, 0, 0, 11, (PadButton0 << 11) | PadRight},
    };
    for (const PadCase& c : cases) {
        SdlTestSetPadAxis(0, c.axisX);
        SdlTestSetPadAxis(1, c.axisY);
        SdlTestSetPadHat(0, c.hat);
        for (int b = 0; b < 12; ++b) SdlTestSetPadButton(b, b == c.button);
        KitProcessMessages();
        EXPECT_EQ(KitPadState(1), c.bits) << c.what;
        EXPECT_EQ(KitAnyInput(InputPad) != 0, c.bits != 0) << c.what;
        EXPECT_EQ(KitAnyInput(InputKeyboard | InputMouse), 0) << c.what;
    }
    EXPECT_EQ(KitPadState(2), 0) << "only joypad 1";
    SdlTestDetachPad();
    KitProcessMessages();
    EXPECT_EQ(KitPadState(1), 0);
}

TEST_F(SdlInputTest, JoypadPluggedInWhileRunningIsPickedUpAndUnpluggedGivesZero) {
    EXPECT_EQ(KitPadState(1), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(SdlTestAttachPad(2, 4, 0), 0);
        SdlTestSetPadButton(3, 1);
        KitProcessMessages();
        EXPECT_EQ(KitPadState(1), PadButton0 << 3) << "round " << round;
        SdlTestDetachPad();
        KitProcessMessages();
        EXPECT_EQ(KitPadState(1), 0) << "round " << round;
    }
}

// The waits: everything a wait must see comes from the test's own thread in
// order, queued before the wait or made at a given pump of messages inside
// it, never from another thread, whose timing a loaded machine can reorder.
using SdlWaitKeyTest = SdlWaitTest;

TEST_F(SdlWaitKeyTest, WaitKeyWaitsForReleaseThenGivesThePressedKey) {
    SdlTestPushKey("Escape", 1);  // still held from before the wait
    KitProcessMessages();
    // Let go and V pressed at the third pump: the wait is still on by then.
    SdlTestAtPump(3, [] {
        SdlTestPushKey("Escape", 0);
        SdlTestPushKey("V", 1);
    });
    EXPECT_EQ(KitWaitKey(), KeyV);
}

TEST_F(SdlWaitKeyTest, WaitKeyCountsNoPressBeforeEverythingIsLetGo) {
    SdlTestPushKey("Escape", 1);
    KitProcessMessages();
    // V goes down while Escape is held, and is held past Escape's release.
    SdlTestPushKey("V", 1);
    SdlTestPushKey("Escape", 0);
    SdlTestPushKey("V", 0);
    SdlTestPushKey("X", 1);
    EXPECT_EQ(KitWaitKey(), KeyX);
}

TEST_F(SdlWaitKeyTest, WaitKeyGivesMinusOneForMouseAndJoypadButtons) {
    SdlTestPushMouseButton(1);
    EXPECT_EQ(KitWaitKey(), -1);
    ASSERT_EQ(SdlTestAttachPad(2, 4, 0), 0);
    KitProcessMessages();
    // The wait's first pump sees the mouse let go; the joypad button goes
    // down at the second, when the wait is for a press.
    SdlTestPushMouseButton(0);
    SdlTestAtPump(2, [] { SdlTestSetPadButton(2, 1); });
    EXPECT_EQ(KitWaitKey(), -1);
    SdlTestDetachPad();
}

TEST_F(SdlWaitKeyTest, WaitKeyGivesZeroOnceTheWindowCloses) {
    SdlTestAtPump(3, [] { SdlTestPushWindowEvent(SdlTestWindowEvent::Close); });
    EXPECT_EQ(KitWaitKey(), 0);
    EXPECT_EQ(KitWaitKey(), 0) << "at once when already closed";
}

TEST_F(SdlInputTest, MouseButtonCountsAsInput) {
    SdlTestPushMouseButton(1);
    KitProcessMessages();
    EXPECT_NE(KitAnyInput(InputMouse), 0);
    EXPECT_EQ(KitAnyInput(InputKeyboard | InputPad), 0);
    SdlTestPushMouseButton(0);
    KitProcessMessages();
    EXPECT_EQ(KitAnyInput(InputMouse), 0);
}

}  // namespace
