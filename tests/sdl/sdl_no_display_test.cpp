// sdl_no_display_test.cpp -- the SDL kit where no window can be shown: start-up
// fails with one line on standard error that says what it tried, and the game
// ends at once with 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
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

// The display variables as set (null: unset), and the line start-up says.
struct DisplayCase {
    const char* name;
    const char* display;
    const char* wayland;
    const char* line;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

// No X server listens at this display number here (checked), and the test's
// own runtime folder holds no Wayland socket.
constexpr const char* kDeadX = ":917";
constexpr const char* kDeadWayland = "vindaro-no-wayland";

struct SdlNoDisplayLineTest : SdlNoDisplayTest, ::testing::WithParamInterface<DisplayCase> {};

TEST_P(SdlNoDisplayLineTest, SaysWhatWasTried) {
    ASSERT_FALSE(std::filesystem::exists(std::string("/tmp/.X11-unix/X") + (kDeadX + 1)))
        << "an X server runs at " << kDeadX;
    const DisplayCase& c = GetParam();
    ChildRun run = RunInChild(
        [&] {
            WithoutDisplay();
            if (c.display != nullptr) setenv("DISPLAY", c.display, 1);
            if (c.wayland != nullptr) setenv("WAYLAND_DISPLAY", c.wayland, 1);
            KitSetWindowTitle("VindaroNoDisplay");
            return KitInit() == -1 ? 0 : 1;
        },
        10000);
    ASSERT_TRUE(run.ended) << "still running after 10 s";
    EXPECT_EQ(run.exitCode, 0) << "start-up did not fail";
    EXPECT_EQ(run.errors,
              std::string("vindaro: no display to show the window on: ") + c.line + "\n");
}

const DisplayCase kDisplayCases[] = {
    {"BothUnset", nullptr, nullptr, "DISPLAY and WAYLAND_DISPLAY are both unset"},
    {"EmptyCountsAsUnset", "", "", "DISPLAY and WAYLAND_DISPLAY are both unset"},
    {"XWithoutServer", kDeadX, nullptr,
     "no server answers at DISPLAY=:917 (WAYLAND_DISPLAY is unset)"},
    {"WaylandWithoutServer", nullptr, kDeadWayland,
     "no server answers at WAYLAND_DISPLAY=vindaro-no-wayland (DISPLAY is unset)"},
    {"BothWithoutServer", kDeadX, kDeadWayland,
     "no server answers at DISPLAY=:917 nor at WAYLAND_DISPLAY=vindaro-no-wayland"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SdlNoDisplayLineTest, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy of the game running elsewhere as this user holds the game's lock: it
// refuses this one before any display is looked for.
bool AnotherCopyRuns() {
    const std::string path = "/tmp/vindaro-" + std::to_string(geteuid()) + "-Vindaro.lock";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
    close(fd);
    return held;
}

TEST_F(SdlNoDisplayTest, GameEndsWithZeroAndRunsNoMainLoop) {
    if (AnotherCopyRuns()) GTEST_SKIP() << "a copy of the game runs as this user";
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
