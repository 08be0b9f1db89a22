// sdl_not_regular_files_test.cpp -- the SDL kit refuses a FIFO, a folder or a
// device named as a key sound, an image, a movie or a chart at once.
#include <unistd.h>

#include <string>

#include "platform/sdl/theora_movie.h"
#include "tests/not_regular_files.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// One title for every child of this test process: each child ends without
// KitEnd, so the test removes the lock file the child leaves.
const std::string title = "VindaroNotRegular" + std::to_string(getpid());

void StartSdlKit() {
    KitSetWindowTitle(title.c_str());
    KitInit();
}

struct SdlNotRegularTest : ::testing::TestWithParam<NotRegularParam> {
    void TearDown() override { unlink(LockFileOf(title).c_str()); }
};

TEST_P(SdlNotRegularTest, RefusedAtOnce) { ExpectRefusedAtOnce(GetParam(), StartSdlKit); }

INSTANTIATE_NOT_REGULAR_CASES(SdlNotRegularTest);

// The movie reader on its own, as the image loader hands a file over to it.
struct SdlMovieNotRegularTest : ::testing::TestWithParam<NotRegular> {};

TEST_P(SdlMovieNotRegularTest, RefusedAtOnce) {
    KitTempFolder folder;
    std::string path = MakeNotRegular(folder, GetParam(), "movie.ogv");
    ASSERT_FALSE(path.empty());
    ChildRun run = RunInChild([&] { return SdlTheoraOpen(path.c_str()) == nullptr ? 0 : 1; }, 1000);
    EXPECT_TRUE(run.ended) << "the open still blocked after a second";
    if (run.ended) {
        EXPECT_EQ(run.exitCode, 0) << "the open did not refuse";
    }
}

INSTANTIATE_TEST_SUITE_P(NotRegular, SdlMovieNotRegularTest,
                         ::testing::Values(NotRegular::Fifo, NotRegular::Folder,
                                           NotRegular::Device),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
