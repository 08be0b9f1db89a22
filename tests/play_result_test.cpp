// play_result_test.cpp -- the result screen: outcome, DJ level, score and
// counts, the order of its steps and the key that leaves it.
#include "play/text_colors.h"
#include "play_fixture.h"

namespace {

// Builds on fresh play records and clears the calls recorded during setup, so each test reads only
// what ShowResult records.
class ResultScreenTest : public PlayRecordsTest {
protected:
    void SetUp() override {
        PlayRecordsTest::SetUp();
        ScriptClearCalls();
    }
    // Shows the result, leaving it with a key pressed after the wait.
    int Show(int key = KeyV) {
        // The key is tapped 5000 ms after the virtual clock's current time, later than the 1500 ms
        // pause the screen makes before its prompt, so the press comes after the prompt is drawn.
        ScriptTapKey(ScriptMillis() + 5000, key);
        return ShowResult(*chart, *state, *gauge);
    }
};

// The cases pin the outcome rule: dead shows DEAD... whatever else holds. STAGE CLEAR needs the
// end reached and the gauge at its type's line, so Normal clears at 80.0 but fails at 79.9, while
// Hard at 2.0 and EX-HARD at 4.0 still clear. Leaving before the end fails even with a full gauge.
TEST_F(ResultScreenTest, OutcomeLine) {
    struct Case {
        bool dead, eof;
        int type;
        double gauge;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, ExHard, 50.0, "DEAD..."},
        {true, false, Hard, -5.0, "DEAD..."},
        {false, true, ExHard, 4.0, "STAGE CLEAR!!"},
        {false, true, Hard, 2.0, "STAGE CLEAR!!"},
        {false, true, Normal, 80.0, "STAGE CLEAR!!"},
        {false, true, Easy, 100.0, "STAGE CLEAR!!"},
        {false, false, Easy, 79.9, "FAILED..."},
        {false, false, ExHard, 60.0, "FAILED..."},
        // Not cleared either: the end below the clear line, or left early.
        {false, true, Normal, 79.9, "FAILED..."},
        {false, false, Easy, 80.0, "FAILED..."},
        {false, false, Hard, 100.0, "FAILED..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.gauge << " dead " << c.dead << " eof " << c.eof);
        gauge->dead = c.dead;
        gauge->gaugeType = c.type;
        gauge->gauge = c.gauge;
        state->eofReached = c.eof;
        ScriptClearCalls();
        Show();
        const std::vector<ScriptCall> texts = ScriptCallsOf(ScriptOp::DrawText);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, c.expected);
        EXPECT_EQ(texts[0].x, 10);
        EXPECT_EQ(texts[0].y, 10);
    }
}

// The score is twice the KOOLs plus the COOLs, out of twice the notes: 7 KOOL and 1 COOL of 9 give
// 15 / 18. The level steps at ninths of the maximum: 16/18 is AAA, 14/18 AA, 12/18 A, down to 4/18
// E. 3/18 is below 2/9, so F, and 1000 / 2000 is 4.5 ninths, so C. No notes at all shows F and 0 /
// 0.
TEST_F(ResultScreenTest, DjLevelFromTheThresholdsOfNinths) {
    struct Case {
        int kool, cool, totalNotes;
        const char* level;
        const char* score;
    };
    const Case cases[] = {
        {8, 0, 9, "DJLEVEL : AAA", "SCORE : 16 / 18"},
        {7, 1, 9, "DJLEVEL : AA", "SCORE : 15 / 18"},
        {7, 0, 9, "DJLEVEL : AA", "SCORE : 14 / 18"},
        {6, 0, 9, "DJLEVEL : A", "SCORE : 12 / 18"},
        {5, 0, 9, "DJLEVEL : B", "SCORE : 10 / 18"},
        {4, 0, 9, "DJLEVEL : C", "SCORE : 8 / 18"},
        {3, 0, 9, "DJLEVEL : D", "SCORE : 6 / 18"},
        {2, 0, 9, "DJLEVEL : E", "SCORE : 4 / 18"},
        {1, 1, 9, "DJLEVEL : F", "SCORE : 3 / 18"},
        {0, 0, 0, "DJLEVEL : F", "SCORE : 0 / 0"},
        {1000, 0, 1000, "DJLEVEL : AAA", "SCORE : 2000 / 2000"},
        {0, 1000, 1000, "DJLEVEL : C", "SCORE : 1000 / 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        gauge->judgeCount[Kool] = c.kool;
        gauge->judgeCount[Cool] = c.cool;
        chart->totalNotes = c.totalNotes;
        ScriptClearCalls();
        Show();
        const std::vector<ScriptCall> texts = ScriptCallsOf(ScriptOp::DrawText);
        // The outcome is text 0, so the level and the score follow as texts 1 and 2.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[1].text, c.level);
        EXPECT_EQ(texts[2].text, c.score);
    }
}

TEST_F(ResultScreenTest, ShowsTheCountsTitleAndPromptInPlace) {
    gauge->judgeCount[Kool] = 5;
    gauge->judgeCount[Cool] = 4;
    gauge->judgeCount[Good] = 3;
    gauge->judgeCount[Bad] = 2;
    gauge->judgeCount[Poor] = 1;
    gauge->maxCombo = 9;
    chart->totalNotes = 15;
    // The title is copied through "%s" so its percent signs reach it as they stand; the expected
    // list requires the screen to draw it verbatim.
    std::snprintf(chart->title, sizeof chart->title, "%s", "50% %d %s");
    Show();

    struct Line {
        int y;
        const char* text;
    };
    // 14 / 30 is 2×5 + 4 out of 2×15, about 4.2 ninths, hence C. The title at y 450 comes before
    // the prompt at y 400.
    const Line expected[] = {
        {10, "FAILED..."},
        {40, "DJLEVEL : C"},
        {60, "SCORE : 14 / 30"},
        {110, "KOOL : 5"},
        {130, "COOL : 4"},
        {150, "GOOD : 3"},
        {170, "BAD  : 2"},
        {190, "POOR : 1"},
        {210, "MAXCOMBO : 9"},
        {450, "50% %d %s"},
        {400, "何かキーを押すと曲選択に戻ります"},
    };
    const std::vector<ScriptCall> texts = ScriptCallsOf(ScriptOp::DrawText);
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); i++) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, 10);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].colour, playTextColor);
    }
}

TEST_F(ResultScreenTest, DeletesTheSoundsThenWaitsBeforeThePrompt) {
    const int sound = KitLoadSound("song/kick.wav", 3, -1);
    ASSERT_GT(sound, 0);
    ScriptClearCalls();
    Show();
    std::vector<ScriptOp> ops;
    int promptMillis = -1, waitMillis = -1;
    for (const ScriptCall& call : ScriptCalls()) {
        if (call.op == ScriptOp::DrawText) {
            // A run of texts counts as one DrawText entry, so the expected order does not depend
            // on how many lines are drawn.
            if (ops.empty() || ops.back() != ScriptOp::DrawText) ops.push_back(call.op);
            if (call.y == 400) promptMillis = call.millis;
            continue;
        }
        if (call.op == ScriptOp::Wait) {
            EXPECT_EQ(call.a, 1500);
            waitMillis = call.millis;
        }
        ops.push_back(call.op);
    }
    const std::vector<ScriptOp> expected = {
        ScriptOp::Present,  ScriptOp::Clear,           ScriptOp::DrawText,
        ScriptOp::Present,  ScriptOp::DeleteAllSounds, ScriptOp::Wait,
        ScriptOp::DrawText, ScriptOp::Present,         ScriptOp::WaitKey,
    };
    EXPECT_EQ(ops, expected);
    // The gap on the virtual clock shows the 1500 ms pause passed before the prompt was drawn.
    EXPECT_GE(promptMillis - waitMillis, 1500);
    EXPECT_EQ(ScriptLiveSounds(), 0);
}

TEST_F(ResultScreenTest, EscapeGivesMinusOneAnyOtherWayOutZero) {
    EXPECT_EQ(Show(KeyEscape), -1);
    EXPECT_EQ(Show(KeyV), 0);
    ScriptCloseWindow();
    EXPECT_EQ(ShowResult(*chart, *state, *gauge), 0);
}

TEST_F(ResultScreenTest, AnEscapeStillHeldMustBeReleasedFirst) {
    // The Escape that ended the play is still down; only a second press
    // counts.
    ScriptSetKey(KeyEscape, true);
    // The key is released at +2000 and pressed again at +3000. Returning -1 with the clock at or
    // past 3000 shows that the held Escape alone did not end the screen.
    ScriptKeyAt(ScriptMillis() + 2000, KeyEscape, false);
    ScriptTapKey(ScriptMillis() + 3000, KeyEscape);
    EXPECT_EQ(ShowResult(*chart, *state, *gauge), -1);
    EXPECT_GE(ScriptMillis(), 3000);
}

}  // namespace
