// sdl_window_test.cpp -- the SDL kit's life cycle: start-up and its refusal
// for a second copy, closing, the pause while inactive, presents and waits.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>

#include "tests/sdl/sdl_kit_fixture.h"

namespace {

using SdlWindowTest = SdlKitTest;

TEST_F(SdlWindowTest, SecondStartDoesNothingAndEndThenStartRunsAgain) {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    ASSERT_GT(white, 0);
    EXPECT_EQ(KitInit(), 0);
    EXPECT_EQ(KitImageSize(white, nullptr, nullptr), 0) << "the running kit was left alone";
    EXPECT_EQ(KitEnd(), 0);
    EXPECT_EQ(KitImageSize(white, nullptr, nullptr), -1);
    EXPECT_EQ(KitEnd(), 0);
    ASSERT_EQ(KitInit(), 0);
    EXPECT_EQ(KitProcessMessages(), 0);
}

TEST_F(SdlWindowTest, BackBufferKeepsItsContentAcrossPresents) {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    KitDrawImage(10, 10, white, 0);
    EXPECT_EQ(KitPresent(), 0);
    EXPECT_EQ(SdlTestPixel(10, 10), 0xFFFFFF);
    KitClearScreen();
    EXPECT_EQ(SdlTestPixel(10, 10), 0);
}

TEST_F(SdlWindowTest, PresentsAreHeldToSixtyPerSecond) {
    // The offscreen driver has no vertical retrace to wait for.
    int start = KitMillis();
    for (int i = 0; i < 30; ++i) KitPresent();
    EXPECT_GE(KitMillis() - start, 400);
}

TEST_F(SdlWindowTest, ClosingTheWindowIsReportedFromThenOn) {
    EXPECT_EQ(KitProcessMessages(), 0);
    SdlTestPushWindowEvent(SdlTestWindowEvent::Close);
    EXPECT_NE(KitProcessMessages(), 0);
    EXPECT_NE(KitProcessMessages(), 0);
    // The kit still draws and presents for the screens that wind down.
    EXPECT_EQ(KitPresent(), 0);
    int start = KitMillis();
    EXPECT_EQ(KitWait(150), 0);
    EXPECT_GE(KitMillis() - start, 150) << "the whole wait passes after the close";
}

// The pause holds the kit's thread until an event comes: the events that end
// it come after a real delay, from SDL's timer thread, one at a time.
using SdlPauseTest = SdlWaitTest;

TEST_F(SdlPauseTest, InactiveWindowPausesUntilActiveAgainUnlessRunningOn) {
    KitSetAlwaysRun(1);
    SdlTestPushWindowEvent(SdlTestWindowEvent::FocusLost);
    int start = KitMillis();
    EXPECT_EQ(KitProcessMessages(), 0);
    EXPECT_LT(KitMillis() - start, 100) << "running on in the background";

    KitSetAlwaysRun(0);
    ASSERT_EQ(SdlTestPushWindowEventAfter(200, SdlTestWindowEvent::FocusGained), 0);
    start = KitMillis();
    EXPECT_EQ(KitProcessMessages(), 0);
    EXPECT_GE(KitMillis() - start, 150);

    SdlTestPushWindowEvent(SdlTestWindowEvent::Minimised);
    ASSERT_EQ(SdlTestPushWindowEventAfter(100, SdlTestWindowEvent::Close), 0);
    EXPECT_NE(KitProcessMessages(), 0) << "closing ends the pause";
}

TEST_F(SdlPauseTest, WaitOnAnInactiveWindowDoesNotSpin) {
    KitSetAlwaysRun(0);
    SdlTestPushWindowEvent(SdlTestWindowEvent::Minimised);
    ASSERT_EQ(SdlTestPushWindowEventAfter(300, SdlTestWindowEvent::Restored), 0);
    clock_t cpu = clock();
    EXPECT_EQ(KitProcessMessages(), 0);
    EXPECT_LT(clock() - cpu, CLOCKS_PER_SEC / 10) << "CPU time spent while paused";
}

// The instance lock: a lock file in /tmp named after the title and the user.
struct SdlInstanceTest : ::testing::Test {
    std::string title = "VindaroLock" + std::to_string(getpid());
    void SetUp() override { KitSetWindowTitle(title.c_str()); }
    void TearDown() override {
        KitEnd();
        unlink(LockPath().c_str());
    }
    std::string LockPath() const { return LockFileOf(title); }
};

TEST_F(SdlInstanceTest, SecondCopyUnderTheSameTitleIsRefused) {
    // Another copy holds the lock (flock locks belong to the open file, so
    // this one counts as another process's).
    int other = open(LockPath().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(KitInit(), -1);
    EXPECT_EQ(KitInit(), -1);
    EXPECT_NE(KitProcessMessages(), 0) << "no window";
    EXPECT_EQ(KitLoadImage(Fixture("white.bmp").c_str(), 0), -1) << "no window, no kit";
    close(other);
    EXPECT_EQ(KitInit(), 0) << "once the other copy has ended";
}

TEST_F(SdlInstanceTest, LockIsHeldWhileTheKitRunsAndAStaleFileBlocksNobody) {
    int stale = open(LockPath().c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(stale, 0);
    close(stale);
    ASSERT_EQ(KitInit(), 0);
    int other = open(LockPath().c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "held by the running kit";
    KitEnd();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "released at the end";
    close(other);
}

TEST(SdlColour, ColourCodesNeedNoRunningKit) {
    EXPECT_EQ(KitColor(255, 255, 255), 0xFFFFFF);
    EXPECT_EQ(KitColor(0x12, 0x34, 0x56), 0x123456);
}

}  // namespace
