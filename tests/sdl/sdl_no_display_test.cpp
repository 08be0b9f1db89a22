// sdl_no_display_test.cpp -- the SDL kit where no window can be shown: start-up
// fails with one line on standard error, and the game ends at once with 0.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "front/program_entry.h"
#include "platform/common/kit_files.h"
#include "platform/kit.h"
#include "tests/child_process.h"

namespace {

int filesOpened = 0;

void CountOpen(const char*, int) { ++filesOpened; }

// No display to show a window on, and no video driver asked for; a lock
// folder of this test's own, so a game running meanwhile refuses nobody.
struct SdlNoDisplayTest : ::testing::Test {
    std::string lockFolder;
    void SetUp() override {
        char pattern[] = "/tmp/vindaro-nodisplay-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        lockFolder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(lockFolder, ignored);
    }
    void WithoutDisplay() const {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("XDG_RUNTIME_DIR", lockFolder.c_str(), 1);
    }
};

TEST_F(SdlNoDisplayTest, StartUpFailsAndSaysWhyOnce) {
    ChildRun run = RunInChild(
        [&] {
            WithoutDisplay();
            KitSetWindowTitle("VindaroNoDisplay");
            if (KitInit() != -1) return 1;
            if (KitProcessMessages() == 0) return 2;  // no window to pump for
            return KitInit() == -1 ? 0 : 3;
        },
        10000);
    ASSERT_TRUE(run.ended) << "still running after 10 s";
    EXPECT_EQ(run.exitCode, 0);
    // Both attempts failed; the reason is given once, in one line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("display"), std::string::npos) << run.errors;
}

TEST_F(SdlNoDisplayTest, GameEndsWithZeroAndRunsNoMainLoop) {
    ChildRun run = RunInChild(
        [&] {
            WithoutDisplay();
            // The main loop's first step reads the song list.
            SetFileObserver({CountOpen, nullptr});
            int result = WinMain(nullptr, nullptr, nullptr, 1);
            if (result != 0) return 1;
            return filesOpened == 0 ? 0 : 2;
        },
        10000);
    ASSERT_TRUE(run.ended) << "the game was still running after 10 s";
    EXPECT_EQ(run.exitCode, 0) << "1: non-zero result; 2: the main loop ran";
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

}  // namespace
