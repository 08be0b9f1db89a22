// chart_media_test.cpp -- the end of a chart load: the error screen, the
// images and key sounds behind progress texts, the bar lines, the note totals
// and the summary screen.
#include <climits>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

using chart_test::ChartTest;
using chart_test::HighSpeedSevenTenths;
using chart_test::HighSpeedStepsDown;
using chart_test::LanePositions;
namespace fs = std::filesystem;

// The white that every checked text is expected to carry, computed with the same KitColor call the
// play's texts use.
const int kWhite = KitColor(255, 255, 255);

// The calls of each screen: the calls up to and including each KitClearScreen.
std::vector<std::vector<ScriptCall>> Screens() {
    // One open screen to start; each Clear closes the current screen and opens the next, so the
    // last entry holds the calls after the final clear and may be empty.
    std::vector<std::vector<ScriptCall>> screens(1);
    for (const ScriptCall& call : ScriptCalls()) {
        screens.back().push_back(call);
        if (call.op == ScriptOp::Clear) screens.emplace_back();
    }
    return screens;
}

std::vector<ScriptCall> TextsOf(const std::vector<ScriptCall>& calls) {
    std::vector<ScriptCall> texts;
    // Keeps only DrawText calls in call order, so index i of the result is the i-th text drawn.
    for (const ScriptCall& call : calls) {
        if (call.op == ScriptOp::DrawText) texts.push_back(call);
    }
    return texts;
}

// The drawn texts that begin with prefix.
std::vector<std::string> TextsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawText)) {
        // A drawn text shorter than the prefix compares unequal here and is left out.
        if (call.text.compare(0, prefix.size(), prefix) == 0) found.push_back(call.text);
    }
    return found;
}

// A key held from the selection: the summary returns at once.
void HoldKey() { ScriptSetKey(KeyZ, true); }

// The bar-line positions of rows 0 to count - 1.
std::vector<int> BarRows(const ChartData& chart, size_t count) {
    std::vector<int> bars;
    for (size_t m = 0; m < count; m++) bars.push_back(chart.noteRows[m].barPos);
    return bars;
}

TEST_F(ChartTest, ChartsWithoutKeySoundsEndOnTheErrorScreen) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool writeFile;
    };
    // Every case must end on the error screen: no usable #WAV line, an empty chart or no chart
    // file at all.
    const Case cases[] = {
        {"no #WAV", {"#TITLE Lonely", "#BMP01 back.bmp", "#00111:01"}, true},
        {"only #WAV00", {"#TITLE Lonely", "#WAV00 x.wav", "#00111:01"}, true},
        {"invalid #WAV", {"#TITLE Lonely", "#WAVa1 x.wav", "#WAV1 x.wav"}, true},
        {"empty file", {}, true},
        {"missing file", {}, false},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(1.0);
        CopyFixture("tone.wav", "x.wav");
        CopyFixture("back.bmp", "back.bmp");
        if (c.writeFile) {
            WriteChart("chart.bms", c.lines);
        } else {
            // The chart left by the previous case is removed, and the folder listings are
            // forgotten after the change.
            fs::remove(dir_ / "chart.bms");
            ForgetFolderListings();
        }
        // A key tap half a second on answers the error screen's key wait.
        ScriptTapKey(ScriptMillis() + 500, KeyX);
        EXPECT_EQ(LoadFile(chart, "chart.bms", ""), -1) << c.name;

        // With texts and file calls set aside, only Present, Clear and WaitKey may remain, so no
        // sound or image is loaded before the error.
        std::vector<ScriptOp> ops;
        for (const ScriptCall& call : ScriptCalls()) {
            if (call.op != ScriptOp::DrawText && call.op != ScriptOp::OpenFile &&
                call.op != ScriptOp::CloseFile) {
                ops.push_back(call.op);
            }
        }
        EXPECT_EQ(ops,
                  (std::vector<ScriptOp>{ScriptOp::Present, ScriptOp::Clear, ScriptOp::WaitKey}))
            << c.name;
        std::vector<ScriptCall> texts = TextsOf(ScriptCalls());
        ASSERT_FALSE(texts.empty()) << c.name;
        const ScriptCall& error = texts.back();
        EXPECT_EQ(error.text,
                  "Error:wav/oggファイルが定義されていないよ キーを押すと選曲に戻ります")
            << c.name;
        EXPECT_EQ(error.x, 10);
        EXPECT_EQ(error.y, 330);
        EXPECT_EQ(error.colour, kWhite);
        // The summary of what was read stands above it.
        std::string name = c.lines.empty() ? "Name : Unknown" : "Name : Lonely";
        // The third line of the summary names the title; with no chart lines at all the name reads
        // Unknown.
        EXPECT_EQ(texts[2].text, name) << c.name;
        EXPECT_EQ(ScriptLiveSounds(), 0) << c.name;
        // The count stays at four across all five cases, so each new record leaves only its own
        // constructor's images live.
        EXPECT_EQ(ScriptLiveImages(), 4) << c.name;
        ScriptClearCalls();
    }
    // Destroying the record releases the constructor's four images.
    chart_.reset();
    EXPECT_EQ(ScriptLiveImages(), 0);
}

TEST_F(ChartTest, KeySoundFileChoice) {
    struct Case {
        const char* name;
        const char* wavFixture;  // copied to song/x.wav; "" none, "/" a folder
        const char* oggFixture;  // copied to song/x.ogg
        const char* loaded;      // path of the one load, "" for none
        bool loads;              // the handle names a sound
    };
    // Per the table, x.wav is tried before x.ogg even though the line names x.ogg, and a damaged
    // wav or a folder of that name is not followed by a try of the ogg.
    const Case cases[] = {
        {"wav only", "tone.wav", "", "song/x.wav", true},
        {"ogg only", "", "tone.ogg", "song/x.ogg", true},
        {"both", "tone.wav", "tone.ogg", "song/x.wav", true},
        {"damaged wav beside ogg", "damaged.wav", "tone.ogg", "song/x.wav", false},
        {"folder named x.wav", "/", "tone.ogg", "song/x.wav", false},
        {"neither", "", "", "", false},
    };
    for (const Case& c : cases) {
        // The song folder is rebuilt for each case so that files from the previous case cannot be
        // picked.
        fs::remove_all(dir_ / "song");
        if (std::string(c.wavFixture) == "/") {
            fs::create_directories(dir_ / "song" / "x.wav");
        } else if (*c.wavFixture != '\0') {
            CopyFixture(c.wavFixture, "song/x.wav");
        }
        if (*c.oggFixture != '\0') CopyFixture(c.oggFixture, "song/x.ogg");
        ForgetFolderListings();
        ChartData& chart = NewChart(1.0);
        HoldKey();
        ASSERT_EQ(Load(chart, {"#WAV01 x.ogg", "#00111:01"}, "song/"), 0) << c.name;
        std::vector<ScriptCall> loads = ScriptCallsOf(ScriptOp::LoadSound);
        if (*c.loaded == '\0') {
            EXPECT_TRUE(loads.empty()) << c.name;
            EXPECT_EQ(chart.wavHandles[1], 0) << c.name;
        } else {
            ASSERT_EQ(loads.size(), 1u) << c.name;
            EXPECT_EQ(loads[0].text, c.loaded) << c.name;
            EXPECT_EQ(loads[0].a, 3) << c.name;
            EXPECT_EQ(chart.wavHandles[1], loads[0].handle) << c.name;
            // A failed load still stores the handle it returned, -1, rather than leaving the slot
            // at 0.
            EXPECT_EQ(chart.wavHandles[1] > 0, c.loads) << c.name;
            if (!c.loads) {
                EXPECT_EQ(chart.wavHandles[1], -1) << c.name;
            }
        }
        EXPECT_EQ(chart.wavHandles[0], 0) << c.name;  // no ".wav" or ".ogg" file
        // Releases this case's sound so that the next case starts with none live.
        KitDeleteAllSounds();
    }
}

// The base-36 index of value, two characters.
std::string IndexText(int value) {
    const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Only values 0 to 1295 fit in two digits; for example 100 gives 100 / 36 = 2 and 100 % 36 =
    // 28, so "2S".
    return {digits[value / 36], digits[value % 36]};
}

TEST_F(ChartTest, ProgressTextsFollowAboutOneSlotInTen) {
    struct Case {
        int highest;
        int texts;
        int lastSlot;
    };
    // The expected texts follow a step of highest / 10 slots: 100 steps by 10 over 0 to 100,
    // eleven texts; 25 steps by 2 and stops at 24, thirteen; 15 steps by 1, sixteen; 1295 steps by
    // 129 up to 1290; 9 gives a step of 0 and no text at all.
    const Case cases[] = {
        {100, 11, 100}, {15, 16, 15}, {25, 13, 24}, {10, 11, 10}, {9, 0, 0}, {1295, 11, 1290},
    };
    const std::string wavPrefix = "wav/oggファイルをロードしています";
    const std::string bmpPrefix = "bmpファイルをロードしています";
    for (const Case& c : cases) {
        ChartData& chart = NewChart(1.0);
        HoldKey();
        std::string index = IndexText(c.highest);
        ASSERT_EQ(Load(chart, {"#WAV" + index + " a.wav", "#BMP" + index + " a.bmp"}), 0);
        std::vector<std::string> wavTexts = TextsStartingWith(wavPrefix);
        std::vector<std::string> bmpTexts = TextsStartingWith(bmpPrefix);
        ASSERT_EQ(static_cast<int>(wavTexts.size()), c.texts) << c.highest;
        ASSERT_EQ(static_cast<int>(bmpTexts.size()), c.texts) << c.highest;
        if (c.texts > 0) {
            // The counts follow a full-width space, not an ASCII one.
            std::string last =
                "　" + std::to_string(c.lastSlot) + " / " + std::to_string(c.highest);
            EXPECT_EQ(wavTexts.back(), wavPrefix + last);
            EXPECT_EQ(bmpTexts.back(), bmpPrefix + last);
            // Whatever the step, the first progress text is always for slot 0.
            EXPECT_EQ(wavTexts.front(), wavPrefix + "　0 / " + std::to_string(c.highest));
        }
        // Each progress text stands alone on its screen, images before sounds.
        std::vector<std::vector<ScriptCall>> screens = Screens();
        int progressScreens = 0;
        bool soundsBegun = false;
        for (const std::vector<ScriptCall>& screen : screens) {
            std::vector<ScriptCall> texts = TextsOf(screen);
            if (texts.empty()) continue;
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].x, 10);
            EXPECT_EQ(texts[0].y, 330);
            EXPECT_EQ(texts[0].colour, kWhite);
            // The call before the screen's Clear must be Present, so each progress text is shown
            // before it is wiped.
            EXPECT_EQ(screen[screen.size() - 2].op, ScriptOp::Present);
            bool sound = texts[0].text.compare(0, wavPrefix.size(), wavPrefix) == 0;
            // Once a sound text has appeared, no image text may follow: all image progress comes
            // first.
            EXPECT_FALSE(soundsBegun && !sound);
            soundsBegun = soundsBegun || sound;
            progressScreens++;
        }
        // Both image and sound progress are counted, hence twice the texts of one kind.
        EXPECT_EQ(progressScreens, 2 * c.texts);
    }
}

TEST_F(ChartTest, ImageSlots) {
    CopyFixture("back.bmp", "song/back.bmp");
    ChartData& chart = NewChart(1.0);
    HoldKey();
    ASSERT_EQ(
        Load(chart, {"#WAV01 x.wav", "#BMP01 back.bmp", "#BMP02", "#BMP04 none.bmp"}, "song/"), 0);
    std::vector<ScriptCall> loads = ScriptCallsOf(ScriptOp::LoadImage);
    std::vector<std::string> paths;
    for (const ScriptCall& call : loads) paths.push_back(call.text);
    // Slot 2 names no file and is not loaded; slots 0 and 3 have no name.
    EXPECT_EQ(paths, (std::vector<std::string>{"", "song/back.bmp", "", "song/none.bmp"}));
    EXPECT_EQ(chart.bmpHandles[0], -1);
    EXPECT_GT(chart.bmpHandles[1], 0);
    EXPECT_EQ(chart.bmpHandles[2], 0);
    EXPECT_EQ(chart.bmpHandles[3], -1);
    EXPECT_EQ(chart.bmpHandles[4], -1);
    // Four constructor images plus back.bmp; the failed loads add nothing live.
    EXPECT_EQ(ScriptLiveImages(), 5);
    chart_.reset();
    EXPECT_EQ(ScriptLiveImages(), 0);
}

TEST_F(ChartTest, ChartWithoutBmpLinesTriesSlotZeroOnly) {
    ChartData& chart = NewChart(1.0);
    HoldKey();
    ASSERT_EQ(Load(chart, {"#WAV01 x.wav"}, "song/"), 0);
    std::vector<ScriptCall> loads = ScriptCallsOf(ScriptOp::LoadImage);
    ASSERT_EQ(loads.size(), 1u);
    // Slot 0 is tried with an empty path even when no #BMP line exists, and fails with -1.
    EXPECT_EQ(loads[0].text, "");
    EXPECT_EQ(chart.bmpHandles[0], -1);
}

TEST_F(ChartTest, BarLines) {
    struct Case {
        const char* name;
        double highSpeed;
        std::vector<std::string> lines;
        std::vector<int> bars;  // rows 0 on; every later row holds 0
    };
    // At hi-speed 1.0 a measure of length 1 spans 300; at 1.3 the short measure gives 0.75 × 300 ×
    // 1.3 = 292.5, truncated to 292, and the next 1.75 × 390 = 682.5 gives 682. In the third case
    // the rows end at measure 3 although measure 20 was named earlier.
    const Case cases[] = {
        {"plain", 1.0, {"#00311:01"}, {0, 300, 600, 900}},
        {"short first measure", 1.0, {"#00002:0.75", "#00211:01"}, {0, 225, 525}},
        {"last line decides", 1.0, {"#02011:01", "#00311:01"}, {0, 300, 600, 900}},
        {"hi-speed 1.3", 1.3, {"#00002:0.75", "#00211:01"}, {0, 292, 682}},
        {"beyond the range",
         1.0,
         {"#00002:1e999", "#00102:-1e999", "#00211:01"},
         {0, INT_MAX, INT_MAX}},
        {"negative beyond", 1.0, {"#00002:-1e10", "#00111:01"}, {0, INT_MIN}},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(c.highSpeed);
        HoldKey();
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.begin(), "#WAV01 x.wav");
        ASSERT_EQ(Load(chart, lines), 0) << c.name;
        EXPECT_EQ(BarRows(chart, c.bars.size()), c.bars) << c.name;
        // Rows past the expected bar lines must stay at 0, up to the last measure of the table.
        for (int m = static_cast<int>(c.bars.size()); m < kMaxMeasures; m++) {
            ASSERT_EQ(chart.noteRows[m].barPos, 0) << c.name << " " << m;
        }
    }
}

TEST_F(ChartTest, NoteAndBarLineOnePixelApartAtSevenTenths) {
    ChartData& chart = NewChart(HighSpeedSevenTenths());
    HoldKey();
    ASSERT_EQ(Load(chart, {"#WAV01 x.wav", "#00911:01"}), 0);
    // Both mark the start of measure 9, 9 × 300 × 0.7 = 1890 on paper, yet the note's position is
    // truncated one pixel lower than the bar line's.
    EXPECT_EQ(LanePositions(chart, 1), std::vector<int>{1889});
    EXPECT_EQ(chart.noteRows[9].barPos, 1890);
}

TEST_F(ChartTest, LoadedPositionsKeepTheOrderOfTheirDoubleSteps) {
    struct Case {
        const char* name;
        double highSpeed;
        std::vector<std::string> lines;
        std::vector<int> notes;  // key 1
        std::vector<int> bars;   // rows 0 on
    };
    const Case cases[] = {
        // S(3) = (0.7 + 0.2) + 0.1 = 0.9999999999999999: bar line and note at
        // 299, where adding the lengths from measure 2 down would give 300.
        {"lengths added from measure 0 up",
         1.0,
         {"#WAV01 x.wav", "#00002:0.7", "#00102:0.2", "#00202:0.1", "#00311:01"},
         {299},
         {0, 210, 270, 299}},
        // Pair 5 of 7 in a measure of 0.7 at 1.3 less four steps of 0.1: the
        // division by 7 comes before the multiplication by 5, so 134, not 135.
        {"division before multiplication",
         HighSpeedStepsDown(4),
         {"#WAV01 x.wav", "#00002:0.7", "#00011:00000000000100"},
         {134},
         {0}},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(c.highSpeed);
        HoldKey();
        ASSERT_EQ(Load(chart, c.lines), 0) << c.name;
        EXPECT_EQ(LanePositions(chart, 1), c.notes) << c.name;
        EXPECT_EQ(BarRows(chart, c.bars.size()), c.bars) << c.name;
    }
}

TEST_F(ChartTest, BgmEventsAreSortedByPosition) {
    ChartData& chart = NewChart(1.0);
    HoldKey();
    // Channel 01 lines become BGM events, including "0400" with its 00 pair skipped; channel 04
    // lines are images and do not count among the five.
    ASSERT_EQ(Load(chart, {"#WAV01 x.wav", "#00201:01", "#00101:0203", "#00001:0400", "#00101:08",
                           "#00004:05", "#00104:06", "#00004:07"}),
              0);
    ASSERT_EQ(chart.bgmCount, 5);
    std::vector<int> positions;
    for (int i = 0; i < chart.bgmCount; i++) positions.push_back(chart.bgmEvents[i].pos);
    // The two events at 300 come from different lines; only their positions are checked, not which
    // comes first.
    EXPECT_EQ(positions, (std::vector<int>{0, 300, 300, 450, 600}));
    EXPECT_EQ(chart.bgmEvents[0].wav, 4);
    EXPECT_EQ(chart.bgmEvents[4].wav, 1);
    // Entries past bgmCount stay zeroed.
    EXPECT_EQ(chart.bgmEvents[5].pos, 0);
    EXPECT_EQ(chart.bgmEvents[5].wav, 0);
    // BGA events stay in file order.
    EXPECT_EQ(chart.bgaEvents[1].bmp, 6);
}

// The summary chart: one note on the turntable, three in key 1, one in key 7.
// The turntable's note counts in both totals: noteTotal divides the NORMAL and
// EASY gauge gains.
const std::vector<std::string> kSummaryChart = {
    "#GENRE Genre %s", "#TITLE Title", "#SUBTITLE Sub", "#ARTIST Artist", "#TOTAL 300",
    "#BPM 150",        "#WAV01 x.wav", "#00111:010101", "#00119:01",      "#00116:01",
};

TEST_F(ChartTest, SummaryScreenWaitsForAnyInput) {
    ChartData& chart = NewChart(1.3);
    // The key goes down at 40 ms, after three summary frames have been drawn.
    ScriptTapKey(40, KeyC);
    ASSERT_EQ(Load(chart, kSummaryChart), 0);
    EXPECT_EQ(chart.noteTotal, 5);
    EXPECT_EQ(chart.totalNotes, 5);

    // Frames at 0, 16 and 32 ms; the key is down from 40 ms.
    std::vector<std::vector<ScriptCall>> screens = Screens();
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_TRUE(screens.back().empty() || TextsOf(screens.back()).empty());
    std::vector<ScriptCall> texts = TextsOf(screens[1]);
    // "Genre %s" must come out as written, so the header is drawn as text and not used as a
    // format.
    const char* lines[] = {
        "scr(1000F) : 4062", "Genre : Genre %s", "Name : Title", "Subtitle : Sub",
        "Artist : Artist",   "TOTAL : 300",      "BPM : 150",    "SCR   : 1",
        "Key1  : 3",         "Key2  : 0",        "Key3  : 0",    "Key4  : 0",
        "Key5  : 0",         "Key6  : 0",        "Key7  : 1",    "Notes : 5",
    };
    // Glyphs are each lane's count plus one: 2 + 4 + 5 × 1 + 2 = 13 across the eight lanes.
    ASSERT_EQ(texts.size(), 16u + 13u + 1u);  // texts, glyphs, the last line
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(texts[i].text, lines[i]);
        EXPECT_EQ(texts[i].x, 10);
        EXPECT_EQ(texts[i].y, 10 + 20 * i);
        EXPECT_EQ(texts[i].colour, kWhite);
    }
    // Count + 1 glyphs per lane, one pixel apart, on the lane's line.
    std::vector<std::pair<int, int>> glyphs;
    for (size_t i = 16; i + 1 < texts.size(); i++) {
        EXPECT_EQ(texts[i].text, "┃");
        EXPECT_EQ(texts[i].colour, kWhite);
        glyphs.push_back({texts[i].x, texts[i].y});
    }
    std::vector<std::pair<int, int>> expected;
    const int counts[kLaneCount] = {1, 3, 0, 0, 0, 0, 0, 1};
    for (int lane = 0; lane < kLaneCount; lane++) {
        for (int n = 0; n <= counts[lane]; n++) expected.push_back({170 + n, 150 + 20 * lane});
    }
    EXPECT_EQ(glyphs, expected);
    EXPECT_EQ(texts.back().text, "ロードが完了しました。");
    EXPECT_EQ(texts.back().x, 10);
    EXPECT_EQ(texts.back().y, 330);
    EXPECT_EQ(screens[1][screens[1].size() - 2].op, ScriptOp::Present);
    // The key that ended the summary is still down.
    EXPECT_NE(KitAnyInput(7), 0);
}

TEST_F(ChartTest, SummaryEndsWithoutDrawingWhenInputIsHeldOrTheWindowClosed) {
    struct Case {
        const char* name;
        void (*input)();
    };
    const Case cases[] = {
        {"key held", [] { ScriptSetKey(KeyZ, true); }},
        {"pad button held", [] { ScriptSetPad(PadButton0); }},
        {"mouse held", [] { ScriptMouseAt(ScriptMillis(), true); }},
        {"window closed", [] { ScriptCloseWindow(); }},
    };
    for (const Case& c : cases) {
        // The script and the kit start afresh for each case, so a held input or closed window of
        // one case cannot carry into the next.
        chart_.reset();
        ScriptReset();
        KitInit();
        c.input();
        ChartData& chart = NewChart(1.3);
        ASSERT_EQ(Load(chart, kSummaryChart), 0) << c.name;
        EXPECT_TRUE(ScriptCallsOf(ScriptOp::Present).empty()) << c.name;
        EXPECT_TRUE(ScriptCallsOf(ScriptOp::DrawText).empty()) << c.name;
        // With no summary drawn, the note totals are still counted.
        EXPECT_EQ(chart.noteTotal, 5) << c.name;
        EXPECT_EQ(chart.totalNotes, 5) << c.name;
    }
}

TEST_F(ChartTest, ClosingTheWindowDuringTheSummaryReturnsZero) {
    ChartData& chart = NewChart(1.3);
    ScriptCloseWindowAt(100);
    ASSERT_EQ(Load(chart, kSummaryChart), 0);
    // The summary keeps presenting frames until the window closes at 100 ms, and the load still
    // returns 0.
    EXPECT_GE(ScriptCallsOf(ScriptOp::Present).size(), 6u);
}

}  // namespace
