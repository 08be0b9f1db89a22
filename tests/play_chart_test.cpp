// play_chart_test.cpp -- whole plays of small charts through the scripted
// kit: a DJ AUTO clear (also of a chart saved with LF line ends), a death on
// EX-HARD, a window closed during the play and before it, and charts that
// cannot be played.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "play_fixture.h"
#include "tests/kit_test_files.h"

namespace {

const std::vector<std::string> kClearResult = {
    "STAGE CLEAR!!",
    "DJLEVEL : AAA",
    "SCORE : 10 / 10",
    "KOOL : 5",
    "COOL : 0",
    "GOOD : 0",
    "BAD  : 0",
    "POOR : 0",
    "MAXCOMBO : 5",
    "Play Test 100%",
    "何かキーを押すと曲選択に戻ります",
};

class PlayChartTest : public PlayKitTest {
protected:
    // A play of song/<file> with lane lines and lasers on.
    int Play(const char* file, int gaugeType, bool djAuto, double highSpeed = 1.0) {
        return PlayChart(-320, gaugeType, true, true, djAuto, "song/", file, highSpeed);
    }

    // The summary screen ends once an input is held: a mouse click, which no
    // lane reads.
    static void DismissSummaryAt(int millis) {
        ScriptMouseAt(millis, true);
        ScriptMouseAt(millis + 50, false);
    }

    // The key sound and the background sound were stopped before the result
    // screen deleted every sound.
    static void ExpectRecentSoundsStoppedBeforeDeletion() {
        const int kick = HandleLoadedFrom(ScriptOp::LoadSound, "kick.wav");
        const int bgm = HandleLoadedFrom(ScriptOp::LoadSound, "bgm.wav");
        std::vector<int> stopped;
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::StopSound))
            stopped.push_back(call.handle);
        EXPECT_NE(std::find(stopped.begin(), stopped.end(), kick), stopped.end());
        EXPECT_NE(std::find(stopped.begin(), stopped.end(), bgm), stopped.end());
        EXPECT_LT(FirstCallOf(ScriptOp::StopSound), FirstCallOf(ScriptOp::DeleteAllSounds));
    }

    static bool Drawn(const std::string& text) {
        const std::vector<std::string> texts = ScriptDrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static void ExpectEverythingReleased() {
        EXPECT_EQ(ScriptLiveImages(), 0);
        EXPECT_EQ(ScriptLiveSounds(), 0);
        EXPECT_EQ(ScriptLiveFonts(), 0);
        EXPECT_EQ(ScriptOpenFiles(), 0);
    }
};

TEST_F(PlayChartTest, DjAutoPlaysTheChartToItsEndAndClears) {
    DismissSummaryAt(200);
    ScriptTapKey(4000, KeyEscape);  // long after "[EOF] press ESC key"
    ScriptTapKey(8000, KeyEscape);  // leaves the result screen
    EXPECT_EQ(Play("clear.bms", Easy, true), -1);

    EXPECT_TRUE(Drawn("scr(1000F) : 5000")) << "the hi-speed is set before the chart is read";
    EXPECT_TRUE(Drawn("[EOF] press ESC key"));
    EXPECT_EQ(TextsSinceLastClear(), kClearResult);

    // The background image at position 0 started in the first frame.
    const int back = HandleLoadedFrom(ScriptOp::LoadImage, "back.png");
    ASSERT_GT(back, 0);
    ASSERT_EQ(ScriptCallsOf(ScriptOp::PlayMovie).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::PlayMovie)[0].handle, back);

    // Five key sounds and one background sound, then Escape stopped the
    // recent ones before the result deleted them all.
    EXPECT_EQ(ScriptCallsOf(ScriptOp::PlaySound).size(), 6u);
    ExpectRecentSoundsStoppedBeforeDeletion();

    // Each pass read the chart file through its own opening.
    EXPECT_EQ(ScriptCallsOf(ScriptOp::OpenFile).size(), 2u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::CloseFile).size(), 2u);
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AnLfOnlyCopyOfTheChartPlaysToTheSameResult) {
    // The song folder copied, its chart saved with LF line ends.
    KitTempFolder copy;
    for (const char* name : {"kick.wav", "snare.wav", "bgm.wav", "back.png", "clear.bms"}) {
        std::ifstream in("song/" + std::string(name), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << name;
        if (std::string(name) == "clear.bms") {
            std::string lf;
            for (char c : bytes)
                if (c != '\r') lf += c;
            ASSERT_LT(lf.size(), bytes.size()) << "the fixture has CR LF line ends";
            bytes = lf;
        }
        copy.Write(std::string("song/") + name, bytes);
    }
    const std::string folder = copy.Path("song/");

    DismissSummaryAt(200);
    ScriptTapKey(4000, KeyEscape);
    ScriptTapKey(8000, KeyEscape);
    EXPECT_EQ(PlayChart(-320, Easy, true, true, true, folder.c_str(), "clear.bms", 1.0), -1);

    EXPECT_TRUE(Drawn("[EOF] press ESC key"));
    EXPECT_EQ(TextsSinceLastClear(), kClearResult);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::PlaySound).size(), 6u);
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AnyKeyButEscapeLeavesTheResultWithZero) {
    DismissSummaryAt(200);
    ScriptTapKey(4000, KeyEscape);
    ScriptTapKey(8000, KeyV);
    EXPECT_EQ(Play("clear.bms", Normal, true), 0);
    EXPECT_EQ(TextsSinceLastClear(), kClearResult);
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AnExHardGaugeDiesOnMissesAndTheSoundsAreStopped) {
    DismissSummaryAt(200);
    ScriptTapKey(20000, KeyV);
    EXPECT_EQ(Play("dead.bms", ExHard, false), 0);

    const std::vector<std::string> texts = TextsSinceLastClear();
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0], "DEAD...");
    EXPECT_EQ(texts[3], "KOOL : 0");
    EXPECT_EQ(texts[7], "POOR : 6") << "the sixth POOR from 100 kills an EX-HARD gauge";
    EXPECT_FALSE(Drawn("[EOF] press ESC key"));

    ExpectRecentSoundsStoppedBeforeDeletion();
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, EscapeIsTestedBeforeTheEndOfTheChart) {
    // A chart with neither notes nor background sounds reaches its end in
    // the first frame; an Escape still held from the summary screen counts
    // as pressed in that frame and ends the play before the end is noticed.
    ScriptKeyAt(100, KeyEscape, true);
    ScriptKeyAt(300, KeyEscape, false);
    ScriptTapKey(5000, KeyV);
    EXPECT_EQ(Play("empty.bms", ExHard, false), 0);
    EXPECT_EQ(TextsSinceLastClear().at(0), "FAILED...");
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Sleep).size(), 1u) << "one frame";

    ScriptReset();
    ASSERT_EQ(KitInit(), 0);
    DismissSummaryAt(100);
    ScriptTapKey(1000, KeyEscape);
    ScriptTapKey(5000, KeyV);
    EXPECT_EQ(Play("empty.bms", ExHard, false), 0);
    EXPECT_EQ(TextsSinceLastClear().at(0), "STAGE CLEAR!!");
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AWindowClosedDuringThePlayStopsNoSound) {
    DismissSummaryAt(200);
    ScriptCloseWindowAt(700);  // before the first note reaches the line
    EXPECT_EQ(Play("clear.bms", Easy, true), 0);

    EXPECT_FALSE(ScriptCallsOf(ScriptOp::Sleep).empty()) << "frames ran";
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::StopSound).empty());
    const std::vector<std::string> texts = TextsSinceLastClear();
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[0], "FAILED...");
    EXPECT_EQ(texts[1], "DJLEVEL : F");
    EXPECT_EQ(texts[2], "SCORE : 0 / 10");
    ASSERT_EQ(ScriptCallsOf(ScriptOp::Wait).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Wait)[0].a, 1500);
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AWindowClosedWhileLoadingRunsNoFrameButShowsTheResult) {
    ScriptCloseWindow();
    EXPECT_EQ(Play("clear.bms", Normal, true), 0);

    EXPECT_TRUE(ScriptCallsOf(ScriptOp::Sleep).empty()) << "no frame ran";
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::StopSound).empty());
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::DrawImage).empty());
    const std::vector<std::string> expected = {
        "FAILED...",
        "DJLEVEL : F",
        "SCORE : 0 / 10",
        "KOOL : 0",
        "COOL : 0",
        "GOOD : 0",
        "BAD  : 0",
        "POOR : 0",
        "MAXCOMBO : 0",
        "Play Test 100%",
        "何かキーを押すと曲選択に戻ります",
    };
    EXPECT_EQ(TextsSinceLastClear(), expected);

    // The skin still loaded, in its order, after the chart's own media.
    std::vector<std::string> skin;
    for (const ScriptCall& call : ScriptCalls()) {
        if (call.op == ScriptOp::LoadImage && call.text.find("files/pic/") != std::string::npos) {
            skin.push_back(call.text.substr(call.text.rfind('/') + 1));
        }
        if (call.op == ScriptOp::LoadImageGrid && call.a == 16) {
            EXPECT_NE(call.text.find("Kelvo blue.png"), std::string::npos);
            EXPECT_GT(call.handle, 0);
            skin.push_back("effects");
        }
    }
    const std::vector<std::string> expectedSkin = {
        "white.png", "blue.png",      "scr.png",      "line.png", "lanecover.png",
        "frame.png", "white_led.png", "blue_led.png", "lane.png", "scrlas.png",
        "blas.png",  "wlas.png",      "bar.png",      "effects",
    };
    EXPECT_EQ(skin, expectedSkin);
    ExpectEverythingReleased();
}

TEST_F(PlayChartTest, AChartThatCannotBePlayedReturnsWithoutAFrame) {
    for (const char* file : {"nowav.bms", "missing.bms"}) {
        SCOPED_TRACE(file);
        ScriptReset();
        ASSERT_EQ(KitInit(), 0);
        ScriptTapKey(500, KeyV);  // leaves the error screen
        EXPECT_EQ(Play(file, Easy, false), -1);
        EXPECT_TRUE(ScriptCallsOf(ScriptOp::Sleep).empty());
        EXPECT_TRUE(ScriptCallsOf(ScriptOp::Wait).empty()) << "no result screen";
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::LoadImage)) {
            EXPECT_EQ(call.text.find("frame.png"), std::string::npos) << "no skin";
        }
        ExpectEverythingReleased();
    }
}

}  // namespace
