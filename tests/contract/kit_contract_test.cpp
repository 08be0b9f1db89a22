// kit_contract_test.cpp -- what the game relies on of the platform layer,
// built twice: once on the scripted kit and once on the SDL kit, so that the
// two cannot drift apart. Only platform/kit.h is used here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/kit_test_files.h"

namespace {

// A WAV file of a hundred 16-bit mono samples at 8 kHz, or one of its near
// misses: "mp3" (an MP3 stream under a WAV header), "nosamples" (an empty
// data chunk), "datafirst" (the data chunk before the format chunk).
std::string WavBytes(const std::string& kind) {
    auto little = [](size_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    const size_t tag = kind == "mp3" ? 0x55 : 1;
    const std::string format = "fmt " + little(16, 4) + little(tag, 2) + little(1, 2) +
                               little(8000, 4) + little(16000, 4) + little(2, 2) + little(16, 2);
    const std::string samples(kind == "nosamples" ? 0 : 200, '\x10');
    const std::string data = "data" + little(samples.size(), 4) + samples;
    const std::string chunks = kind == "datafirst" ? data + format : format + data;
    return "RIFF" + little(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// A running kit for each test, under a title (and so an instance lock) of
// this process alone.
class KitContract : public testing::Test {
protected:
    void SetUp() override {
        const std::string title = "VindaroContract" + std::to_string(getpid());
        KitSetWindowTitle(title.c_str());
        ASSERT_EQ(KitInit(), 0);
        KitSetDrawTarget(KitBackBuffer);
    }
    void TearDown() override {
        KitDeleteAllSounds();
        KitEnd();
    }

    // The path of a case's file: a fixture, a folder, or bytes written to a
    // file of the given name.
    std::string PathOf(const std::string& name, const std::string& source) {
        if (source == "folder") return folder_.MakeFolder(name);
        if (source == "missing") return folder_.Path(name);
        if (source.rfind("fixture:", 0) == 0) return KitFixture(source.substr(8));
        if (source.rfind("half:", 0) == 0) {
            const std::string bytes = ReadBytes(KitFixture(source.substr(5)));
            return folder_.Write(name, bytes.substr(0, bytes.size() / 2));
        }
        if (source.rfind("copy:", 0) == 0)
            return folder_.Write(name, ReadBytes(KitFixture(source.substr(5))));
        if (source.rfind("wav:", 0) == 0) return folder_.Write(name, WavBytes(source.substr(4)));
        return folder_.Write(name, source);
    }

    KitTempFolder folder_;
};

TEST_F(KitContract, StartingAgainDoesNothingAndTheWindowStaysOpen) {
    EXPECT_EQ(KitInit(), 0);
    EXPECT_EQ(KitProcessMessages(), 0);
    EXPECT_EQ(KitSetDrawTarget(KitBackBuffer), 0);
    EXPECT_EQ(KitSetDrawTarget(12345), -1);
    EXPECT_EQ(KitPresent(), 0);
    EXPECT_EQ(KitClearScreen(), 0);
    EXPECT_EQ(KitProcessMessages(), 0);
}

TEST_F(KitContract, ColourCodesAreTheSameBeforeTheKitRuns) {
    const int white = KitColor(255, 255, 255);
    KitEnd();
    EXPECT_EQ(KitColor(255, 255, 255), white);
    EXPECT_NE(KitColor(0, 0, 0), white);
    ASSERT_EQ(KitInit(), 0);
}

TEST_F(KitContract, ClockMovesForwardByAtLeastEveryWait) {
    const int start = KitMillis();
    KitWait(30);
    const int afterWait = KitMillis();
    EXPECT_GE(afterWait - start, 30);
    Sleep(20);
    const int afterSleep = KitMillis();
    EXPECT_GE(afterSleep - afterWait, 20);
    KitPresent();
    EXPECT_GE(KitMillis(), afterSleep);
}

TEST_F(KitContract, NothingIsHeldWithoutInput) {
    char keys[256];
    for (char& key : keys) key = 7;
    EXPECT_EQ(KitKeyState(keys), 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(keys[i], 0) << "key " << i;
    EXPECT_EQ(KitPadState(1), 0);
    EXPECT_EQ(KitAnyInput(InputKeyboard | InputPad | InputMouse), 0);
}

struct MediaCase {
    const char* name;
    const char* file;  // the name it is loaded under
    const char*
        source;  // "fixture:x", "half:x" (cut in half), "copy:x", "folder", "missing", or bytes
    int width, height;  // -1: the load fails
};

void PrintTo(const MediaCase& c, std::ostream* out) {
    if (c.width < 0)
        *out << "fails";
    else
        *out << c.width << " x " << c.height;
}

// A table case prints by its name in the test list.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class KitImages : public KitContract, public testing::WithParamInterface<MediaCase> {};

TEST_P(KitImages, LoadGivesTheImageSizeOrMinusOne) {
    const MediaCase& c = GetParam();
    const int image = KitLoadImage(PathOf(c.file, c.source).c_str(), 0);
    int width = -7, height = -7;
    if (c.width < 0) {
        EXPECT_EQ(image, -1);
        EXPECT_EQ(KitImageSize(image, &width, &height), -1);
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -7);
        return;
    }
    ASSERT_NE(image, -1);
    ASSERT_NE(image, 0);
    ASSERT_EQ(KitImageSize(image, &width, &height), 0);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(KitDrawImage(0, 0, image, 1), 0);
    EXPECT_EQ(KitDeleteImage(image), 0);
    // A released handle names nothing any more.
    width = -7;
    EXPECT_EQ(KitImageSize(image, &width, nullptr), -1);
    EXPECT_EQ(width, -7);
}

INSTANTIATE_TEST_SUITE_P(
    Images, KitImages,
    testing::Values(MediaCase{"Png", "a.png", "fixture:tiny.png", 3, 2},
                    MediaCase{"Jpeg", "a.jpg", "fixture:tiny.jpg", 5, 4},
                    MediaCase{"Bmp", "a.bmp", "fixture:tiny.bmp", 7, 6},
                    // Charts name their files as Windows finds them: in any case.
                    MediaCase{"OtherLetterCase", "", "fixture:TINY.PNG", 3, 2},
                    MediaCase{"Missing", "none.png", "missing", -1, -1},
                    MediaCase{"HalfAPng", "half.png", "half:tiny.png", -1, -1},
                    MediaCase{"SoundNamedPng", "sound.png", "copy:tiny.wav", -1, -1},
                    MediaCase{"Text", "text.png", "#TITLE not an image\r\n", -1, -1},
                    MediaCase{"Empty", "empty.png", "", -1, -1},
                    MediaCase{"Folder", "folder.png", "folder", -1, -1}),
    CaseName<MediaCase>);

TEST_F(KitContract, HandlesThatNameNoImageDoNothing) {
    for (int handle : {0, -1, 123456}) {
        int width = -7;
        EXPECT_EQ(KitImageSize(handle, &width, nullptr), -1) << handle;
        EXPECT_EQ(width, -7) << handle;
        KitDrawImage(0, 0, handle, 1);
        KitDrawImageStretched(0, 0, 10, 10, handle, 0);
        KitPlayMovieImage(handle, 1, 0);
        KitDeleteImage(handle);
    }
}

// Far above any kit's table: a load loop that reaches it found no limit.
constexpr size_t kMostHandles = size_t{1} << 22;

// A live handle and the size it answers with.
struct HeldImage {
    int handle, width, height;
};

// True when handle is none of the held ones (sorted by handle).
bool IsNew(const std::vector<HeldImage>& sorted, int handle) {
    return !std::binary_search(
        sorted.begin(), sorted.end(), HeldImage{handle, 0, 0},
        [](const HeldImage& a, const HeldImage& b) { return a.handle < b.handle; });
}

// Grids of 1 x 1 to 2 x 2 cells from grid.png (64 x 32), in turn, while one
// fits; then tiny.png (3 x 2) one by one, until the table is full.
std::vector<HeldImage> FillImageTable() {
    const std::string grid = KitFixture("grid.png"), tiny = KitFixture("tiny.png");
    const int cellSizes[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    std::vector<HeldImage> held;
    std::vector<int> cells(64 * 32);
    for (int turn = 0; held.size() < kMostHandles; ++turn) {
        const int width = cellSizes[turn % 4][0], height = cellSizes[turn % 4][1];
        const int across = 64 / width, down = 32 / height, count = across * down;
        if (KitLoadImageGrid(grid.c_str(), count, across, down, width, height, cells.data(), 0) !=
            0) {
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(cells[i], -1) << "a failed grid holds nothing";
            break;
        }
        for (int i = 0; i < count; ++i) held.push_back({cells[i], width, height});
    }
    while (held.size() < kMostHandles) {
        const int image = KitLoadImage(tiny.c_str(), 0);
        if (image == -1) break;
        held.push_back({image, 3, 2});
    }
    return held;
}

// A full table refuses the next load, single or grid, and keeps every image
// it holds; a release makes room for exactly one more, under a new handle.
TEST_F(KitContract, AFullImageTableRefusesLoadsAndKeepsEveryImage) {
    std::vector<HeldImage> held = FillImageTable();
    ASSERT_LT(held.size(), kMostHandles) << "the image table has no limit";
    ASSERT_GT(held.size(), 0u);
    const std::string tiny = KitFixture("tiny.png");
    EXPECT_EQ(KitLoadImage(tiny.c_str(), 0), -1);
    int cell = 7;
    EXPECT_EQ(KitLoadImageGrid(tiny.c_str(), 1, 1, 1, 1, 1, &cell, 0), -1);
    EXPECT_EQ(cell, -1);

    std::vector<HeldImage> sorted = held;
    std::sort(sorted.begin(), sorted.end(),
              [](const HeldImage& a, const HeldImage& b) { return a.handle < b.handle; });
    for (size_t i = 1; i < sorted.size(); ++i) {
        ASSERT_NE(sorted[i - 1].handle, sorted[i].handle) << "two live images share a handle";
    }
    for (const HeldImage& image : held) {
        int width = -7, height = -7;
        ASSERT_EQ(KitImageSize(image.handle, &width, &height), 0) << image.handle;
        ASSERT_EQ(width, image.width) << image.handle;
        ASSERT_EQ(height, image.height) << image.handle;
    }

    const HeldImage released = held[held.size() / 2];
    ASSERT_EQ(KitDeleteImage(released.handle), 0);
    held.erase(held.begin() + static_cast<long>(held.size() / 2));
    sorted.erase(std::find_if(sorted.begin(), sorted.end(), [&](const HeldImage& image) {
        return image.handle == released.handle;
    }));
    const int again = KitLoadImage(tiny.c_str(), 0);
    ASSERT_GT(again, 0) << "a release makes room";
    EXPECT_TRUE(IsNew(sorted, again)) << again << " is already live";
    int width = -7, height = -7;
    EXPECT_EQ(KitImageSize(again, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(KitLoadImage(tiny.c_str(), 0), -1) << "one release, one load";
    const HeldImage& first = held.front();
    EXPECT_EQ(KitImageSize(first.handle, &width, &height), 0);
    EXPECT_EQ(width, first.width);

    EXPECT_EQ(KitDeleteImage(again), 0);
    for (const HeldImage& image : held) ASSERT_EQ(KitDeleteImage(image.handle), 0);
}

struct GridCase {
    const char* name;
    const char* source;  // as for MediaCase; grid.png is 64 x 32
    int count, across, down, cellWidth, cellHeight;
    int result;
};

void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.count << " cells " << c.across << " x " << c.down << " of " << c.cellWidth << " x "
         << c.cellHeight << ": " << c.result;
}

class KitImageGrids : public KitContract, public testing::WithParamInterface<GridCase> {};

// A grid that does not fit its image is a failed load, not a half-cut one:
// every handle -1, so that nothing of it is drawn.
TEST_P(KitImageGrids, FitsTheImageOrFailsWhole) {
    const GridCase& c = GetParam();
    std::vector<int> handles(static_cast<size_t>(c.count), 7);
    const std::string path = PathOf("grid.png", c.source);
    EXPECT_EQ(KitLoadImageGrid(path.c_str(), c.count, c.across, c.down, c.cellWidth, c.cellHeight,
                               handles.data(), 0),
              c.result);
    for (int handle : handles) {
        int width = -7, height = -7;
        if (c.result != 0) {
            EXPECT_EQ(handle, -1);
            continue;
        }
        ASSERT_EQ(KitImageSize(handle, &width, &height), 0);
        EXPECT_EQ(width, c.cellWidth);
        EXPECT_EQ(height, c.cellHeight);
        KitDeleteImage(handle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, KitImageGrids,
    testing::Values(GridCase{"WholeImage", "fixture:grid.png", 8, 4, 2, 16, 16, 0},
                    GridCase{"FewerCellsThanTheGrid", "fixture:grid.png", 5, 4, 2, 16, 16, 0},
                    GridCase{"OneRowOfASmallerGrid", "fixture:grid.png", 3, 3, 1, 20, 30, 0},
                    GridCase{"RowsBeyondTheImage", "fixture:grid.png", 4, 4, 3, 16, 16, -1},
                    GridCase{"ColumnsBeyondTheImage", "fixture:grid.png", 2, 5, 1, 16, 16, -1},
                    GridCase{"CellsTallerThanTheImage", "fixture:grid.png", 2, 2, 1, 16, 33, -1},
                    GridCase{"MoreCellsThanTheGrid", "fixture:grid.png", 9, 4, 2, 16, 16, -1},
                    GridCase{"EmptyCells", "fixture:grid.png", 2, 2, 1, 0, 16, -1},
                    GridCase{"Missing", "missing", 2, 2, 1, 1, 1, -1},
                    GridCase{"HalfAPng", "half:grid.png", 2, 2, 1, 1, 1, -1}),
    CaseName<GridCase>);

class KitSounds : public KitContract, public testing::WithParamInterface<MediaCase> {};

// width 1: the sound loads; -1: it fails.
TEST_P(KitSounds, LoadGivesASoundOrMinusOne) {
    const MediaCase& c = GetParam();
    const int sound = KitLoadSound(PathOf(c.file, c.source).c_str(), 3, -1);
    if (c.width < 0) {
        EXPECT_EQ(sound, -1);
        return;
    }
    ASSERT_NE(sound, -1);
    ASSERT_NE(sound, 0);
    EXPECT_EQ(KitPlaySound(sound, 1, 1), 0);
    EXPECT_EQ(KitStopSound(sound), 0);
    // Deleting every sound releases this one too: it plays nothing after.
    KitDeleteAllSounds();
    EXPECT_EQ(KitPlaySound(sound, 1, 1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, KitSounds,
    testing::Values(MediaCase{"Wav", "a.wav", "fixture:tiny.wav", 1, 1},
                    MediaCase{"Vorbis", "a.ogg", "fixture:tiny.ogg", 1, 1},
                    MediaCase{"Missing", "none.wav", "missing", -1, -1},
                    MediaCase{"ImageNamedWav", "i.wav", "copy:tiny.png", -1, -1},
                    MediaCase{"OnlyTheRiffMark", "cut.wav", "RIFF$", -1, -1},
                    MediaCase{"OnlyTheOggMark", "cut.ogg", "OggS", -1, -1},
                    MediaCase{"Empty", "empty.wav", "", -1, -1},
                    MediaCase{"Folder", "folder.wav", "folder", -1, -1},
                    MediaCase{"WavMade", "made.wav", "wav:good", 1, 1},
                    // Both kits refuse what SDL's loader cannot decode.
                    MediaCase{"WavOfMp3", "mp3.wav", "wav:mp3", -1, -1},
                    MediaCase{"WavWithoutSamples", "nosamples.wav", "wav:nosamples", -1, -1},
                    MediaCase{"WavDataBeforeFormat", "datafirst.wav", "wav:datafirst", -1, -1}),
    CaseName<MediaCase>);

TEST_F(KitContract, HandlesThatNameNoSoundDoNothing) {
    for (int handle : {0, -1, 123456}) {
        EXPECT_EQ(KitPlaySound(handle, 1, 1), -1) << handle;
        EXPECT_EQ(KitStopSound(handle), -1) << handle;
        EXPECT_EQ(KitSoundDecoding(handle), 0) << handle;
    }
}

// A full sound table refuses the next load and keeps every sound it holds;
// deleting every sound makes room again.
TEST_F(KitContract, AFullSoundTableRefusesLoadsAndKeepsEverySound) {
    // One small file in every slot: the SDL kit decodes it once for all.
    const std::string path = folder_.Write("key.wav", WavBytes("good"));
    std::vector<int> sounds;
    while (sounds.size() < kMostHandles) {
        const int sound = KitLoadSound(path.c_str(), 1, -1);
        if (sound == -1) break;
        sounds.push_back(sound);
    }
    ASSERT_LT(sounds.size(), kMostHandles) << "the sound table has no limit";
    ASSERT_GT(sounds.size(), 0u);
    EXPECT_EQ(KitLoadSound(path.c_str(), 1, -1), -1);
    std::vector<int> sorted = sounds;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "two live sounds share a handle";
    for (int sound : sounds) {
        ASSERT_EQ(KitPlaySound(sound, 1, 1), 0) << sound;
        ASSERT_EQ(KitStopSound(sound), 0) << sound;
    }

    EXPECT_EQ(KitDeleteAllSounds(), 0);
    for (int sound : sounds) ASSERT_EQ(KitStopSound(sound), -1) << sound;
    const int again = KitLoadSound(path.c_str(), 1, -1);
    ASSERT_GT(again, 0) << "deleting every sound makes room";
    EXPECT_EQ(KitPlaySound(again, 1, 1), 0);
}

TEST_F(KitContract, ASoundWhoseHeaderPassesButWhoseSamplesDoNotKeepsItsHandle) {
    // The Vorbis identification page of a real file, then bytes that are no
    // Ogg page at all.
    const std::string ogg = ReadBytes(KitFixture("tiny.ogg"));
    ASSERT_GT(ogg.size(), 27u);
    size_t firstPage = 27 + static_cast<unsigned char>(ogg[26]);
    for (size_t i = 0; i < static_cast<unsigned char>(ogg[26]); ++i) {
        firstPage += static_cast<unsigned char>(ogg[27 + i]);
    }
    ASSERT_LT(firstPage, ogg.size());
    const std::string path =
        folder_.Write("broken.ogg", ogg.substr(0, firstPage) + std::string(4000, '\x5A'));
    const int sound = KitLoadSound(path.c_str(), 3, -1);
    ASSERT_GT(sound, 0);
    // Its decoding ends, in failure; it then plays nothing, and harmlessly.
    while (KitSoundDecoding(sound) != 0) KitWait(1);
    KitPlaySound(sound, 1, 1);
    EXPECT_EQ(KitStopSound(sound), 0);
}

TEST_F(KitContract, FontsAreMadeAlsoForAFaceThatIsMissing) {
    for (const char* face : {"MS UI Gothic", "No Such Face Anywhere"}) {
        const int font = CreateFontToHandle(face, 30, -1, 0x22, -1, -1, 0, -1);
        ASSERT_NE(font, -1) << face;
        ASSERT_NE(font, 0) << face;
        EXPECT_EQ(KitDrawTextWithFont(10, 10, "Vindaro", KitColor(255, 255, 255), font, 0, 0), 0)
            << face;
        EXPECT_EQ(KitDeleteFont(font), 0) << face;
    }
    EXPECT_EQ(KitDrawText(10, 10, KitColor(255, 255, 255), "%s %d", "text", 1), 0);
}

// As for images: the font past the table's limit is -1, every font made
// before still draws, and a release makes room for one more.
TEST_F(KitContract, AFullFontTableRefusesFontsAndKeepsEveryFont) {
    const int white = KitColor(255, 255, 255);
    std::vector<int> fonts;
    while (fonts.size() < kMostHandles) {
        const int size = 8 + static_cast<int>(fonts.size() % 16);
        const int font = CreateFontToHandle("MS UI Gothic", size, -1, 0x22, -1, -1, 0, -1);
        if (font == -1) break;
        fonts.push_back(font);
    }
    ASSERT_LT(fonts.size(), kMostHandles) << "the font table has no limit";
    ASSERT_GT(fonts.size(), 0u);
    std::vector<int> sorted = fonts;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "two live fonts share a handle";
    for (int font : fonts) {
        ASSERT_EQ(KitDrawTextWithFont(10, 10, "Vindaro", white, font, 0, 0), 0) << font;
    }

    const int released = fonts[fonts.size() / 2];
    ASSERT_EQ(KitDeleteFont(released), 0);
    sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), released));
    EXPECT_EQ(KitDrawTextWithFont(10, 10, "Vindaro", white, released, 0, 0), -1);
    const int again = CreateFontToHandle("MS UI Gothic", 20, -1, 0x22, -1, -1, 0, -1);
    ASSERT_GT(again, 0) << "a release makes room";
    EXPECT_FALSE(std::binary_search(sorted.begin(), sorted.end(), again))
        << again << " is already live";
    EXPECT_EQ(KitDrawTextWithFont(10, 10, "Vindaro", white, again, 0, 0), 0);
    EXPECT_EQ(CreateFontToHandle("MS UI Gothic", 20, -1, 0x22, -1, -1, 0, -1), -1)
        << "one release, one font";

    EXPECT_EQ(KitDeleteFont(again), 0);
    for (int font : sorted) ASSERT_EQ(KitDeleteFont(font), 0);
}

TEST_F(KitContract, FilesOpenReadByLineAndClose) {
    const std::string path = folder_.Write("list.txt", "first\r\nsecond\r\n");
    EXPECT_NE(PathFileExistsA(path.c_str()), 0);
    EXPECT_NE(PathFileExistsA(folder_.MakeFolder("songs").c_str()), 0);
    EXPECT_EQ(PathFileExistsA(folder_.Path("none.txt").c_str()), 0);

    EXPECT_EQ(KitOpenFile(folder_.Path("none.txt").c_str(), 0), 0);
    EXPECT_EQ(KitOpenFile(folder_.Path("songs").c_str(), 0), 0);
    char line[64];
    EXPECT_LT(KitReadLine(line, sizeof line, 0), 0);

    const int file = KitOpenFile(path.c_str(), 0);
    ASSERT_NE(file, 0);
    ASSERT_EQ(KitReadLine(line, sizeof line, file), 5);
    EXPECT_STREQ(line, "first");
    ASSERT_EQ(KitReadLine(line, sizeof line, file), 6);
    EXPECT_STREQ(line, "second");
    EXPECT_LT(KitReadLine(line, sizeof line, file), 0);
    KitCloseFile(file);
    EXPECT_LT(KitReadLine(line, sizeof line, file), 0);
    KitCloseFile(0);
}

}  // namespace
