// kit_paths_test.cpp -- finding the files a chart or the song list names as a
// Windows player wrote them: either separator, any case, Shift-JIS names,
// folders that change while the game runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "tests/kit_test_files.h"

namespace {

// The name in UTF-8 as it lies on disk (u8 literals stay UTF-8; plain ones are
// Shift-JIS in the game's build).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct PathCase {
    const char* name;
    std::string onDisk;   // created under the folder (UTF-8, as stored)
    std::string written;  // as the game names it, relative to the folder
    bool found;
};

// ctest lists the case by what it expects, not by its bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << (c.found ? "found" : "not found"); }

class PathTable : public testing::TestWithParam<PathCase> {};

TEST_P(PathTable, ResolvesAsAWindowsPlayerExpects) {
    const PathCase& c = GetParam();
    KitTempFolder folder;
    std::string stored = folder.Write(c.onDisk, "data\r\n");
    std::string written = folder.Path(c.written);

    std::string out;
    int result = ResolvePath(written.c_str(), out);
    EXPECT_EQ(PathFileExistsA(written.c_str()) != 0, c.found);
    int file = KitOpenFile(written.c_str(), 0);
    EXPECT_EQ(file != 0, c.found);
    if (c.found) {
        ASSERT_EQ(result, 0);
        EXPECT_TRUE(std::filesystem::equivalent(out, stored)) << out;
        char buffer[32];
        ASSERT_EQ(KitReadLine(buffer, sizeof buffer, file), 4);
        EXPECT_STREQ(buffer, "data");
    } else {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(out.find('\\'), std::string::npos) << out;
    }
    KitCloseFile(file);
}

INSTANTIATE_TEST_SUITE_P(
    ResolvePath, PathTable,
    testing::Values(PathCase{"AsWritten", "song/chart.bms", "song/chart.bms", true},
                    PathCase{"Backslashes", "a/b/chart.bms", "a\\b\\chart.bms", true},
                    PathCase{"MixedSeparators", "a/b/chart.bms", "a\\b/chart.bms", true},
                    PathCase{"FolderCase", "Songs/Abc/chart.bms", "songs\\ABC\\chart.bms", true},
                    PathCase{"FileNameCase", "song/Kick01.WAV", "song\\kick01.wav", true},
                    PathCase{"ShiftJisFileName", Utf8(u8"song/曲.wav"), "song\\曲.wav", true},
                    PathCase{"ShiftJisFolderAndCase", Utf8(u8"曲フォルダ/Chart.BMS"),
                             "曲フォルダ\\chart.bms", true},
                    // 表 ends in the byte of '\' in Shift-JIS: it is no separator.
                    PathCase{"ShiftJisBackslashByte", Utf8(u8"表/x.bms"), "表\\x.bms", true},
                    PathCase{"MissingFile", "song/chart.bms", "song\\other.bms", false},
                    PathCase{"MissingFolder", "song/chart.bms", "nosong\\chart.bms", false},
                    PathCase{"FileUsedAsFolder", "song/chart.bms", "song\\chart.bms\\x", false}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(ResolvePath, FolderExistsButDoesNotOpen) {
    KitTempFolder folder;
    folder.MakeFolder("Songs/Abc");
    std::string written = folder.Path("songs\\abc");
    EXPECT_NE(PathFileExistsA(written.c_str()), 0);
    EXPECT_EQ(KitOpenFile(written.c_str(), 0), 0);
    EXPECT_EQ(KitOpenFile(folder.Path("").c_str(), 0), 0);
}

TEST(ResolvePath, RelativePathsFollowTheWorkingFolder) {
    KitTempFolder first;
    KitTempFolder second;
    first.Write("Files/Music.txt", "1");
    second.Write("files/other.txt", "2");
    std::filesystem::path previous = std::filesystem::current_path();

    std::filesystem::current_path(first.Path(""));
    EXPECT_NE(PathFileExistsA("files\\music.txt"), 0);
    std::filesystem::current_path(second.Path(""));
    // A listing of the first folder's "files" must not answer for the second.
    EXPECT_EQ(PathFileExistsA("files\\music.txt"), 0);
    EXPECT_NE(PathFileExistsA("FILES\\OTHER.TXT"), 0);
    std::filesystem::current_path(previous);
}

// Folders and files that change while the game runs, found without
// forgetting the listings: the song list is read afresh before every
// selection and may name a folder copied in since.
TEST(ResolvePath, FolderMadeAfterTheFirstLookUpIsFoundInAnyCase) {
    KitTempFolder folder;
    folder.MakeFolder("Songs");
    std::string written = folder.Path("songs\\NEW\\chart.bms");
    EXPECT_EQ(PathFileExistsA(written.c_str()), 0);
    EXPECT_EQ(KitOpenFile(written.c_str(), 0), 0);

    folder.Write("Songs/New/Chart.BMS", "new\r\n");
    EXPECT_NE(PathFileExistsA(written.c_str()), 0);
    int file = KitOpenFile(written.c_str(), 0);
    ASSERT_GT(file, 0);
    char buffer[16];
    EXPECT_EQ(KitReadLine(buffer, sizeof buffer, file), 3);
    KitCloseFile(file);

    // Renamed: found under the new name, no longer under the old one.
    std::filesystem::rename(folder.Path("Songs/New"), folder.Path("Songs/Renamed"));
    EXPECT_EQ(PathFileExistsA(written.c_str()), 0);
    EXPECT_NE(PathFileExistsA(folder.Path("SONGS\\renamed\\chart.bms").c_str()), 0);

    // Renamed in case only: the cached name is gone, the new one is found.
    std::filesystem::rename(folder.Path("Songs/Renamed/Chart.BMS"),
                            folder.Path("Songs/Renamed/cHART.bms"));
    EXPECT_NE(PathFileExistsA(folder.Path("SONGS\\renamed\\chart.bms").c_str()), 0);

    // Removed: never reported from a listing.
    std::filesystem::remove(folder.Path("Songs/Renamed/cHART.bms"));
    EXPECT_EQ(PathFileExistsA(folder.Path("SONGS\\renamed\\chart.bms").c_str()), 0);
}

// File systems that keep folder times to a clock tick (or two seconds) may
// leave the time as it was when a song folder is copied in right after the
// listing was read.
TEST(ResolvePath, FolderMadeInTheTickOfTheListingIsFound) {
    KitTempFolder folder;
    folder.MakeFolder("Songs");
    const timespec tick[2] = {{0, UTIME_OMIT}, {std::time(nullptr), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.Path("Songs").c_str(), tick, 0), 0);
    std::string written = folder.Path("songs\\NEW");
    EXPECT_EQ(PathFileExistsA(written.c_str()), 0);

    folder.MakeFolder("Songs/New");
    ASSERT_EQ(utimensat(AT_FDCWD, folder.Path("Songs").c_str(), tick, 0), 0);
    EXPECT_NE(PathFileExistsA(written.c_str()), 0);
}

// A chart whose key sounds are all Ogg: every ".wav" probe misses, yet the
// folder, unchanged since it was listed, is listed once for all of them.
TEST(ResolvePath, ProbesOfAnUnchangedFolderListItOnce) {
    constexpr int kKeySounds = 1295;  // #WAV01 to #WAVZZ
    KitTempFolder folder;
    for (int i = 1; i <= kKeySounds; ++i)
        folder.Write("Song/Sound" + std::to_string(i) + ".OGG", "");
    // The folder as it lies on a player's disk: written long ago.
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.Path("Song").c_str(), times, 0), 0);

    auto probe = [&](int i) {
        std::string stem = folder.Path("song\\sound" + std::to_string(i));
        EXPECT_EQ(PathFileExistsA((stem + ".wav").c_str()), 0) << i;
        EXPECT_NE(PathFileExistsA((stem + ".ogg").c_str()), 0) << i;
    };
    probe(1);
    const int listings = FolderListingReads();
    for (int i = 2; i <= kKeySounds; ++i) probe(i);
    EXPECT_EQ(FolderListingReads(), listings);
}

TEST(ResolvePath, NothingToFind) {
    std::string out;
    EXPECT_EQ(ResolvePath("", out), -1);
    EXPECT_EQ(ResolvePath(nullptr, out), -1);
    EXPECT_EQ(PathFileExistsA(nullptr), 0);
    EXPECT_EQ(KitOpenFile(nullptr, 0), 0);
}

}  // namespace
