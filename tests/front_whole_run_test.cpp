// front_whole_run_test.cpp -- the whole game from its entry through the
// scripted kit: selection, loading, play, result and back, until the window
// closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/program_entry.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/front_temp_folder.h"

namespace {

// A short mono 16-bit PCM WAV file.
std::string TinyWav() {
    auto le32 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF),
                           static_cast<char>((v >> 24) & 0xFF)};
    };
    auto le16 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    };
    const std::string samples(2 * 441, '\0');
    std::string fmt = le16(1) + le16(1) + le32(44100) + le32(88200) + le16(2) + le16(16);
    std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" +
                       le32(static_cast<unsigned>(samples.size())) + samples;
    return "RIFF" + le32(static_cast<unsigned>(body.size())) + body;
}

// One key-lane note at the start of measure 1 (two seconds in at 120 BPM).
const char* const kTinyChart =
    "#PLAYER 1\r\n#TITLE Tiny Song\r\n#ARTIST Front\r\n#BPM 120\r\n#TOTAL 200\r\n"
    "#WAV01 hit.wav\r\n#00111:01\r\n";

// The same without any key sound.
const char* const kSilentChart = "#TITLE Silent\r\n#BPM 120\r\n#00111:01\r\n";

bool WasDrawn(const std::string& text) {
    for (const std::string& drawn : ScriptDrawnTexts())
        if (drawn == text) return true;
    return false;
}

int CountDrawn(const std::string& text) {
    int count = 0;
    for (const std::string& drawn : ScriptDrawnTexts()) count += drawn == text ? 1 : 0;
    return count;
}

// The texts drawn at x, y, in order.
std::vector<std::string> TextsAt(int x, int y) {
    std::vector<std::string> out;
    for (const ScriptCall& call : ScriptCalls())
        if ((call.op == ScriptOp::DrawText || call.op == ScriptOp::DrawTextWithFont) &&
            call.x == x && call.y == y)
            out.push_back(call.text);
    return out;
}

// The texts drawn after the first drawing of text.
std::vector<std::string> TextsAfter(const std::string& text) {
    const std::vector<std::string> all = ScriptDrawnTexts();
    auto first = std::find(all.begin(), all.end(), text);
    if (first == all.end()) return {};
    return std::vector<std::string>(first + 1, all.end());
}

int OpenCount(const std::string& path) {
    int count = 0;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::OpenFile))
        count += call.text == path ? 1 : 0;
    return count;
}

// A mouse click: ends the summary and the result and error screens, and no
// selection or play key reads it.
void Click(int at) {
    ScriptMouseAt(at, true);
    ScriptMouseAt(at + 50, false);
}

class WholeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptReset();
        folder_.Write("songs/tiny/tiny.bme", kTinyChart);
        folder_.Write("songs/tiny/hit.wav", TinyWav());
        folder_.Write("songs/silent/silent.bme", kSilentChart);
        folder_.Write("files/music.txt",
                      MusicListText({"songs/tiny/", "tiny.bme", "Tiny Song", "NORMAL 3",
                                     "songs/silent/", "silent.bme", "Silent Song", "HYPER 5"}));
    }

    static int Taps(int at, int code, int count) {
        for (int i = 0; i < count; ++i) ScriptTapKey(at + 100 * i, code, 30);
        return at + 100 * count;
    }

    TempWorkingFolder folder_;
};

TEST_F(WholeRunTest, OptionsReachThePlayAndSurviveIt) {
    // First selection: hi-speed 2.0, HARD, DJ AUTO on, then start the song.
    int at = Taps(100, KeyZ, 7);
    at = Taps(at, KeyC, 2);
    at = Taps(at, KeyF5, 1);
    at = Taps(at, KeyC, 1);
    at = Taps(at, KeyF5, 1);
    ScriptTapKey(at + 100, KeyV, 30);
    Click(at + 400);  // the chart summary
    // DJ AUTO plays the note; Escape leaves once the chart is over.
    ScriptTapKey(12000, KeyEscape, 30);
    Click(16000);  // the result screen
    // Second selection: the hidden face once more, then the same song again.
    ScriptTapKey(17000, KeyF5, 30);
    ScriptTapKey(17100, KeyF5, 30);
    ScriptTapKey(17300, KeyV, 30);
    Click(17600);
    ScriptTapKey(29000, KeyEscape, 30);
    Click(33000);
    ScriptCloseWindowAt(34000);

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_EQ(OpenCount("files/music.txt"), 3);
    EXPECT_EQ(OpenCount("songs/tiny/tiny.bme"), 4);  // two passes per play
    EXPECT_EQ(ScriptCallsOf(ScriptOp::End).size(), 1u);

    // Each play scrolled at hi-speed 2.0: 300 / (14400 / 120) * 2.0 = 5
    // pixels per frame from 315 (1.3 would give 318, 321, ...).
    const std::vector<std::string> positions = TextsAt(500, 40);
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "315"), 2);
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "320"), 2);
    EXPECT_EQ(std::count(positions.begin(), positions.end(), "318"), 0);

    // DJ AUTO struck the note in both plays, and HARD cleared the chart.
    EXPECT_EQ(CountDrawn("KOOL : 1"), 2);
    EXPECT_EQ(CountDrawn("STAGE CLEAR!!"), 2);

    // The selection after the first play still had every option.
    const std::vector<std::string> after = TextsAfter("KOOL : 1");
    auto shown = [&after](const std::string& text) {
        return std::find(after.begin(), after.end(), text) != after.end();
    };
    EXPECT_TRUE(shown("HIGHSPEED: 2.0"));
    EXPECT_TRUE(shown("HARD     ゲージの減少が激しいゲージです。"));
    EXPECT_TRUE(shown("DJ AUTOを召喚する    Cキーで変更 1"));
    EXPECT_TRUE(shown("MusicSelect: 1 / 2"));
}

// The handle the play got for a skin image; for the gauge cells' grid, its
// first cell (the scripted kit numbers a grid's cells from there up).
int SkinHandle(const std::string& path) {
    for (const ScriptCall& call : ScriptCalls())
        if ((call.op == ScriptOp::LoadImage || call.op == ScriptOp::LoadImageGrid) &&
            call.text == path)
            return call.handle;
    return -1;
}

std::vector<ScriptCall> DrawsOf(int image) {
    std::vector<ScriptCall> draws;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage))
        if (call.handle == image) draws.push_back(call);
    return draws;
}

TEST_F(WholeRunTest, EveryOptionReachesThePlayInItsPlace) {
    folder_.CopyFromSource("tests/data/play/files/pic", "files/pic");
    // Lane cover three steps down, EX-HARD, lane lines off and lasers on: no
    // two of them can stand in for each other.
    int at = Taps(100, KeyX, 3);
    at = Taps(at, KeyC, 3);
    at = Taps(at, KeyF5, 1);
    at = Taps(at, KeyZ, 1);
    at = Taps(at, KeyF5, 1);
    ScriptTapKey(at + 100, KeyV, 30);
    Click(at + 400);  // the chart summary
    // Key 1 held for a moment in the play lights its laser.
    ScriptTapKey(at + 1500, KeyZ, 200);
    ScriptTapKey(at + 6000, KeyEscape, 30);
    Click(at + 9000);  // the result screen
    ScriptCloseWindowAt(at + 10000);

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    const std::vector<ScriptCall> covers = DrawsOf(SkinHandle("files/pic/lanecover.png"));
    ASSERT_FALSE(covers.empty());
    for (const ScriptCall& cover : covers) ASSERT_EQ(cover.y, -290);
    EXPECT_TRUE(DrawsOf(SkinHandle("files/pic/lane.png")).empty()) << "lane lines are off";
    EXPECT_FALSE(DrawsOf(SkinHandle("files/pic/wlas.png")).empty()) << "lasers are on";
    // EX-HARD starts full in its own cells: the grid's third image, lit.
    const int cells = SkinHandle("files/pic/DEFAULT.png");
    ASSERT_NE(cells, -1);
    bool sawFirstCell = false;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage)) {
        if (call.x == 35 && call.y == 382) {
            EXPECT_EQ(call.handle, cells + 2) << "the first gauge cell of the first frame";
            sawFirstCell = true;
            break;
        }
    }
    EXPECT_TRUE(sawFirstCell);
}

TEST_F(WholeRunTest, ChartWithoutKeySoundsReturnsToTheSelection) {
    ScriptTapKey(100, KeyLeftShift, 30);
    ScriptTapKey(300, KeyV, 30);
    Click(800);  // the error screen
    ScriptCloseWindowAt(2000);

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_TRUE(WasDrawn("Error:wav/oggファイルが定義されていないよ キーを押すと選曲に戻ります"));
    EXPECT_EQ(OpenCount("files/music.txt"), 2);
    EXPECT_EQ(OpenCount("songs/silent/silent.bme"), 2);
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::Sleep).empty()) << "no play frame ran";
    // Back on the selection with the cursor on the same song.
    const std::vector<std::string> headers = TextsAt(10, 10);
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.back(), "MusicSelect: 2 / 2");
    EXPECT_EQ(ScriptCallsOf(ScriptOp::End).size(), 1u);
}

TEST_F(WholeRunTest, ClosingTheWindowDuringAPlayEndsTheRun) {
    ScriptTapKey(100, KeyV, 30);
    Click(400);
    ScriptCloseWindowAt(1500);

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_EQ(OpenCount("files/music.txt"), 1);
    EXPECT_EQ(OpenCount("songs/tiny/tiny.bme"), 2);
    EXPECT_FALSE(ScriptCallsOf(ScriptOp::Sleep).empty()) << "the play ran";
    EXPECT_TRUE(WasDrawn("KOOL : 0"));  // its result screen
    EXPECT_EQ(ScriptCallsOf(ScriptOp::End).size(), 1u);
    EXPECT_EQ(ScriptCalls().back().op, ScriptOp::End);
}

TEST_F(WholeRunTest, ClosingTheWindowOnTheSelectionStartsNoPlay) {
    ScriptTapKey(100, KeyLeftShift, 30);
    ScriptCloseWindowAt(500);

    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    EXPECT_EQ(OpenCount("files/music.txt"), 1);
    EXPECT_EQ(OpenCount("songs/silent/silent.bme"), 0);
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::LoadImage).empty());
    EXPECT_EQ(ScriptCalls().back().op, ScriptOp::End);
}

}  // namespace
