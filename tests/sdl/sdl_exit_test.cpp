// sdl_exit_test.cpp -- the program ends when something calls exit() while
// the SDL kit runs, as Xlib does when the display goes away: no exit handler
// may wait on a kit thread that still runs. Each case is a child process.
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/child_process.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// The kit's threads to leave running at the exit.
enum class Running { WindowUpdate, SoundPlayingAndDecoding, Timer };

struct ExitCase {
    const char* name;
    Running running;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

// Presents drawn pictures, so the window-update thread has sent one and
// waits for the next.
int PresentPictures() {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    if (white <= 0) return -1;
    for (int i = 0; i < 3; ++i) {
        KitClearScreen();
        KitDrawImage(10 * i, 10, white, 0);
        if (KitPresent() != 0) return -1;
    }
    return 0;
}

int LeaveRunning(Running running) {
    switch (running) {
        case Running::WindowUpdate:
            return 0;
        case Running::SoundPlayingAndDecoding: {
            // The first one plays (the device's thread mixes it); the second
            // is still with the workers.
            std::string path = Fixture("bgm_long.ogg");
            int playing = KitLoadSound(path.c_str(), 1, -1);
            if (playing <= 0 || KitPlaySound(playing, 1, 1) != 0) return -1;
            return KitLoadSound(path.c_str(), 1, -1) > 0 ? 0 : -1;
        }
        case Running::Timer:
            return SdlTestPushWindowEventAfter(60000, SdlTestWindowEvent::Close);
    }
    return -1;
}

// The children's title is the parent's, so that the lock file each child's
// exit leaves behind can be removed here.
struct SdlExitTest : ::testing::TestWithParam<ExitCase> {
    const std::string title = TestTitle();
    void TearDown() override { unlink(LockFileOf(title).c_str()); }
};

TEST_P(SdlExitTest, ExitEndsTheProgram) {
    const ExitCase& c = GetParam();
    ChildRun run = RunInChild(
        [&] {
            KitSetWindowTitle(title.c_str());
            if (KitInit() != 0) return 2;
            KitSetDrawTarget(KitBackBuffer);
            if (PresentPictures() != 0) return 3;
            if (LeaveRunning(c.running) != 0) return 4;
            ChildReady();
            exit(0);
        },
        10000, 20000);
    ASSERT_TRUE(run.ended) << "still running 10 s after exit(0): " << run.errors;
    EXPECT_EQ(run.exitCode, 0) << "2: no kit; 3: no present; 4: nothing left running\n"
                               << run.errors;
}

const ExitCase kExitCases[] = {
    {"WindowUpdateThreadWaits", Running::WindowUpdate},
    {"SoundPlaysAndDecodes", Running::SoundPlayingAndDecoding},
    {"TimerSet", Running::Timer},
};

INSTANTIATE_TEST_SUITE_P(Cases, SdlExitTest, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
