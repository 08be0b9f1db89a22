// sdl_kit_fixture.h -- a running SDL kit for each test, under a window title
// (and so an instance lock) of this test process alone.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

inline std::string TestTitle() { return "VindaroKitTest" + std::to_string(getpid()); }

// The instance lock's file for a title of letters and digits: the kit
// removes it when it ends, but a test whose child ends without KitEnd
// removes it itself.
inline std::string LockFileOf(const std::string& title) {
    return "/tmp/vindaro-" + std::to_string(geteuid()) + "-" + title + ".lock";
}

inline std::string Fixture(const char* name) {
    const char* root = getenv("VINDARO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tests/data/sdl/" + name;
}

struct SdlKitTest : ::testing::Test {
    void SetUp() override {
        KitSetWindowTitle(TestTitle().c_str());
        ASSERT_EQ(KitInit(), 0);
        KitSetDrawTarget(KitBackBuffer);
        KitSetBlendMode(KitBlendNone, 0);
        KitClearScreen();
    }
    void TearDown() override {
        SdlTestAtPump(0, nullptr);
        KitEnd();
    }
};

// For the tests whose kit waits for an event: a wait that never ends is cut
// off by closing the window at a deadline, which ends every wait of the kit,
// so the test fails in seconds instead of hanging the run.
constexpr int kWaitDeadlineMs = 20000;

struct SdlWaitTest : SdlKitTest {
    void SetUp() override {
        SdlKitTest::SetUp();
        ASSERT_EQ(SdlTestPushWindowEventAfter(kWaitDeadlineMs, SdlTestWindowEvent::Close), 0);
    }
};

// Red, green and blue of a pixel of the back buffer.
struct Rgb {
    int r, g, b;
};
inline Rgb PixelAt(int x, int y) {
    int p = SdlTestPixel(x, y);
    return Rgb{(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
}
