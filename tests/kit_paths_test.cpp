// kit_paths_test.cpp -- finding the files a chart or the song list names as a
// Windows player wrote them: either separator, any case, Shift-JIS names.
#include <gtest/gtest.h>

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

TEST(ResolvePath, ListingsAreCachedUntilForgotten) {
    KitTempFolder folder;
    folder.Write("song/a.wav", "");
    std::string late = folder.Path("song\\LATE.wav");
    EXPECT_EQ(PathFileExistsA(late.c_str()), 0);
    folder.Write("song/late.wav", "");
    // The cached listing does not know the new file under another case...
    EXPECT_EQ(PathFileExistsA(late.c_str()), 0);
    // ...but a name written exactly is always found,
    EXPECT_NE(PathFileExistsA(folder.Path("song/late.wav").c_str()), 0);
    ForgetFolderListings();
    EXPECT_NE(PathFileExistsA(late.c_str()), 0);

    // and a removed file is never reported from the cache.
    std::filesystem::remove(folder.Path("song/late.wav"));
    EXPECT_EQ(PathFileExistsA(late.c_str()), 0);
}

TEST(ResolvePath, NothingToFind) {
    std::string out;
    EXPECT_EQ(ResolvePath("", out), -1);
    EXPECT_EQ(ResolvePath(nullptr, out), -1);
    EXPECT_EQ(PathFileExistsA(nullptr), 0);
    EXPECT_EQ(KitOpenFile(nullptr, 0), 0);
}

}  // namespace
