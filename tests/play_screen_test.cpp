// play_screen_test.cpp -- the play screen: the order of one frame's draws,
// the notes' and bar lines' places, the lanes, lasers, LEDs, hit effects and
// texts.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "play/text_colors.h"
#include "play_fixture.h"

namespace {

// One expected call: an image draw, a blend switch or a text.
struct Draw {
    // Fields are compared only where the op uses them: handle and transparent for image draws, and
    // text for DrawText. FontText leaves text empty because the strings of font texts are not
    // checked.
    ScriptOp op;
    int x = 0, y = 0, handle = 0, transparent = 0;
    std::string text;
};

Draw Image(int x, int y, int handle, int transparent) {
    return {ScriptOp::DrawImage, x, y, handle, transparent, ""};
}
// A blend switch keeps its mode and strength in x and y.
Draw Blend(int mode, int strength) { return {ScriptOp::SetBlendMode, mode, strength, 0, 0, ""}; }
Draw Text(int x, int y, const std::string& text) { return {ScriptOp::DrawText, x, y, 0, 0, text}; }
Draw FontText(int x, int y) { return {ScriptOp::DrawTextWithFont, x, y, 0, 0, ""}; }

// Every test starts with the skin loaded and an Easy gauge. TearDown releases the skin and drops
// the gauge and chart, then requires that no image is left live.
class PlayScreenTest : public PlayRecordsTest {
protected:
    void SetUp() override {
        PlayRecordsTest::SetUp();
        gauge->SetUpGauge(Easy, 0, 10);
        LoadPlaySkin(*state);
        ScriptClearCalls();
    }
    void TearDown() override {
        ReleasePlaySkin(*state);
        gauge.reset();
        chart.reset();
        EXPECT_EQ(ScriptLiveImages(), 0);
        PlayRecordsTest::TearDown();
    }

    // The recorded draws, blend switches and texts, without the gauge's
    // fifty cells.
    std::vector<ScriptCall> FrameCalls() const {
        std::vector<ScriptCall> calls;
        for (const ScriptCall& call : ScriptCalls()) {
            // A gauge cell is recognised by its y of 382 together with a handle among gaugeCells,
            // so other images drawn at y 382 are kept.
            const bool cell = call.op == ScriptOp::DrawImage && call.y == 382 &&
                              std::find(std::begin(gauge->gaugeCells), std::end(gauge->gaugeCells),
                                        call.handle) != std::end(gauge->gaugeCells);
            if (cell) continue;
            switch (call.op) {
                case ScriptOp::DrawImage:
                case ScriptOp::DrawImageStretched:
                case ScriptOp::SetBlendMode:
                case ScriptOp::DrawText:
                case ScriptOp::DrawTextWithFont:
                    calls.push_back(call);
                    break;
                default:
                    break;
            }
        }
        return calls;
    }

    // The notes drawn by DrawNotes alone, as (x, y) pairs.
    std::vector<std::pair<int, int>> NotesDrawn() {
        // Clearing first leaves only DrawNotes' own draws: the bar lines first, then the notes
        // lane by lane.
        ScriptClearCalls();
        chart->DrawNotes();
        std::vector<std::pair<int, int>> drawn;
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage))
            drawn.push_back({call.x, call.y});
        return drawn;
    }
};

// Places follow d = scrollPos − position: a bar line at d + 6, a turntable note at d and a key
// note at d + 2. So 615 − 300 puts the bar line at 321, and lane 1's note at 310 lands at 307.
// Lane 7's note at d 318 is drawn at 320; the one at 319 is not. Each lane then gets its LED (lane
// 0 has none) and a blend pair wrapped around its hit effect, which is drawn only while the effect
// runs.
TEST_F(PlayScreenTest, DrawsTheFifteenElementsInOrder) {
    const int back = KitLoadImage("song/back.png", 0);
    chart->bmpHandles[1] = back;
    chart->bgaEvents[0] = {0, 1};
    chart->bgaCount = 1;
    state->bgaIndex = 0;
    chart->scrollPos = 615.0;
    chart->measure = 1;
    chart->noteRows[1].barPos = 300;  // d = 315: on the line
    chart->noteRows[0].lanePos[0] = 300;
    chart->noteRows[0].lanePos[1] = 310;
    chart->noteRows[0].lanePos[2] = 600;
    chart->noteRows[0].lanePos[7] = 297;  // d = 318: still drawn
    chart->noteRows[1].lanePos[7] = 296;  // d = 319: gone
    chart->laneNoteCount[0] = chart->laneNoteCount[1] = chart->laneNoteCount[2] = 1;
    chart->laneNoteCount[7] = 2;
    std::snprintf(chart->title, sizeof chart->title, "%s", "100% Test");
    chart->bpmShown = 150;
    state->keyInput.holdFrames[KeyZ] = 3;
    state->ledTimer[1] = 0;
    state->ledTimer[2] = 1;
    state->effectFrame[0] = 0;
    state->effectFrame[3] = 5;
    state->laneCoverY = -100;
    state->eofReached = true;
    gauge->gauge = 79.9;
    gauge->lastJudge = Kool;
    gauge->combo = 3;
    ScriptClearCalls();

    DrawPlayScreen(*chart, *state, *gauge);

    std::vector<Draw> expected = {
        {ScriptOp::DrawImageStretched, 277, 74, back, 0, ""},
        Image(0, 0, state->frameImage, 1),
        Image(42, 0, state->laneImage, 0),
        Image(93, 0, state->whiteLaserImage, 1),
        Image(42, 319, state->barImage, 1),
        Image(42, 321, chart->lineImage, 0),
        Image(42, 315, chart->scratchNoteImage, 0),
        Image(93, 307, chart->whiteNoteImage, 0),
        Image(121, 17, chart->blueNoteImage, 0),
        Image(249, 320, chart->whiteNoteImage, 0),
        Blend(2, 255),
        Image(-13, 240, state->effectImages[0], 0),
        Blend(0, 0),
        Image(96, 330, state->whiteLedImage, 1),
        Blend(2, 255),
        Blend(0, 0),
        Image(122, 326, state->blueLedImage, 1),
        Blend(2, 255),
        Blend(0, 0),
        Blend(2, 255),
        Image(78, 240, state->effectImages[5], 0),
        Blend(0, 0),
    };
    // Lanes 4 to 7 have no LED lit and no effect running, yet each still switches to add blending
    // and back.
    for (int lane = 4; lane < 8; lane++) {
        expected.push_back(Blend(2, 255));
        expected.push_back(Blend(0, 0));
    }
    // The judgement and combo are font texts at x 130 and 190. The lane cover is drawn at
    // laneCoverY after them, and the gauge's 79.9 shows as 79.
    for (const Draw& draw :
         {Text(340, 10, "100% Test"), Text(305, 453, "150"), FontText(130, 250), FontText(190, 250),
          Image(42, -100, state->laneCoverImage, 1), Text(500, 40, "615"),
          Text(100, 150, "[EOF] press ESC key"), Text(295, 360, "79")}) {
        expected.push_back(draw);
    }

    const std::vector<ScriptCall> calls = FrameCalls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); i++) {
        SCOPED_TRACE("draw " + std::to_string(i));
        EXPECT_EQ(calls[i].op, expected[i].op);
        if (expected[i].op == ScriptOp::SetBlendMode) {
            EXPECT_EQ(calls[i].blendMode, expected[i].x);
            EXPECT_EQ(calls[i].blendStrength, expected[i].y);
            continue;
        }
        EXPECT_EQ(calls[i].x, expected[i].x);
        EXPECT_EQ(calls[i].y, expected[i].y);
        if (expected[i].op == ScriptOp::DrawImage ||
            expected[i].op == ScriptOp::DrawImageStretched) {
            EXPECT_EQ(calls[i].handle, expected[i].handle);
            EXPECT_EQ(calls[i].transparent, expected[i].transparent);
        }
        // The background is stretched over the box from 277, 74 to 607, 397.
        if (expected[i].op == ScriptOp::DrawImageStretched) {
            EXPECT_EQ(calls[i].x2, 607);
            EXPECT_EQ(calls[i].y2, 397);
        }
        if (expected[i].op == ScriptOp::DrawText) {
            EXPECT_EQ(calls[i].text, expected[i].text);
            EXPECT_EQ(calls[i].colour, playTextColor);
        }
        // Only the hit effects are blended.
        if (expected[i].op == ScriptOp::DrawImage) {
            const bool effect = expected[i].y == 240;
            EXPECT_EQ(calls[i].blendMode, effect ? KitBlendAdd : KitBlendNone);
            if (effect) {
                EXPECT_EQ(calls[i].blendStrength, 255);
            }
        }
    }
    EXPECT_EQ(ScriptBlendMode(), KitBlendNone);
    // The gauge's fifty cells come between the judgement bar and the notes.
    int cells = 0;
    bool afterBar = false, afterNotes = false;
    // The cells are counted over all calls, including those FrameCalls leaves out. They must fall
    // after the judgement bar and before the first bar line drawn with lineImage.
    for (const ScriptCall& call : ScriptCalls()) {
        if (call.op != ScriptOp::DrawImage) continue;
        if (call.handle == state->barImage) afterBar = true;
        if (call.handle == chart->lineImage) afterNotes = true;
        const bool cell = std::find(std::begin(gauge->gaugeCells), std::end(gauge->gaugeCells),
                                    call.handle) != std::end(gauge->gaugeCells);
        if (cell) {
            EXPECT_TRUE(afterBar && !afterNotes);
            cells++;
        }
    }
    EXPECT_EQ(cells, 50);
}

// An LED's timer and an effect's frame each go up by one per drawn frame and stop at 2 and 16,
// where they are out. Lane 0's timer and lane 7's frame end at those values too.
TEST_F(PlayScreenTest, CountsTheLedsAndEffectsOnAndHoldsThemWhenOut) {
    state->ledTimer[3] = 0;
    state->effectFrame[3] = 14;
    DrawPlayScreen(*chart, *state, *gauge);
    EXPECT_EQ(state->ledTimer[3], 1);
    EXPECT_EQ(state->effectFrame[3], 15);
    for (int frame = 0; frame < 5; frame++) DrawPlayScreen(*chart, *state, *gauge);
    EXPECT_EQ(state->ledTimer[3], 2);
    EXPECT_EQ(state->effectFrame[3], 16);
    EXPECT_EQ(state->ledTimer[0], 2);
    EXPECT_EQ(state->effectFrame[7], 16);
}

// With every LED timer at 0, lanes 1 to 7 show LEDs. White ones sit at y 330, three pixels right
// of their lane's note x; blue ones sit at 326, one pixel right. effectFrame[lane] = lane selects
// effect cell lane, so each lane's cell is checked as well: lane 0 at x −13, then every 26 pixels
// from 26.
TEST_F(PlayScreenTest, LaneZeroHasNoLedAndEveryLaneHasItsEffectPlace) {
    for (int lane = 0; lane < kLaneCount; lane++) {
        state->ledTimer[lane] = 0;
        state->effectFrame[lane] = lane;
    }
    DrawPlayScreen(*chart, *state, *gauge);
    std::vector<std::pair<int, int>> leds, effects;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage)) {
        if (call.handle == state->whiteLedImage || call.handle == state->blueLedImage) {
            leds.push_back({call.x, call.y});
        }
        for (int frame = 0; frame < 16; frame++) {
            if (call.handle == state->effectImages[frame]) effects.push_back({call.x, frame});
        }
    }
    const std::vector<std::pair<int, int>> expectedLeds = {
        {96, 330}, {122, 326}, {148, 330}, {174, 326}, {200, 330}, {226, 326}, {252, 330}};
    EXPECT_EQ(leds, expectedLeds);
    const std::vector<std::pair<int, int>> expectedEffects = {
        {-13, 0}, {26, 1}, {52, 2}, {78, 3}, {104, 4}, {130, 5}, {156, 6}, {182, 7}};
    EXPECT_EQ(effects, expectedEffects);
}

TEST_F(PlayScreenTest, LasersFollowTheKeysAndTheOption) {
    struct Case {
        const char* name;
        bool lasers;
        int shift, ctrl, z, s;
        std::vector<int> expectedX;
    };
    // The turntable laser at x 42 shows while shift has been held at most eight frames, or when
    // ctrl has been held one frame even with shift held 30. A key laser shows as long as its key
    // is held, here Z at 93 after 500 frames.
    const Case cases[] = {
        {"turntable in its first eight frames", true, 8, 0, 0, 0, {42}},
        {"turntable held too long", true, 9, 0, 0, 0, {}},
        {"ctrl pressed while shift is held", true, 30, 1, 0, 0, {42}},
        {"key lasers while held", true, 0, 0, 500, 1, {93, 121}},
        {"option off", false, 1, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->lasers = c.lasers;
        state->keyInput.holdFrames[KeyLeftShift] = c.shift;
        state->keyInput.holdFrames[KeyLeftControl] = c.ctrl;
        state->keyInput.holdFrames[KeyZ] = c.z;
        state->keyInput.holdFrames[KeyS] = c.s;
        ScriptClearCalls();
        DrawPlayScreen(*chart, *state, *gauge);
        std::vector<int> xs;
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage)) {
            if (call.handle == state->scratchLaserImage || call.handle == state->whiteLaserImage ||
                call.handle == state->blueLaserImage) {
                EXPECT_EQ(call.y, 0);
                EXPECT_EQ(call.transparent, 1);
                xs.push_back(call.x);
            }
        }
        EXPECT_EQ(xs, c.expectedX);
    }
}

TEST_F(PlayScreenTest, OptionalAndConditionalElementsStayAway) {
    state->laneLines = false;
    // With lane lines off, the lane image is not drawn. A background event at 100, while the index
    // keeps its fresh value, is not current, so nothing is stretched. Without eofReached, the EOF
    // prompt is absent.
    chart->bgaCount = 1;  // an event exists but has not become current
    chart->bgaEvents[0] = {100, 1};
    DrawPlayScreen(*chart, *state, *gauge);
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::DrawImageStretched).empty());
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::DrawImage)) {
        EXPECT_NE(call.handle, state->laneImage);
    }
    for (const std::string& text : ScriptDrawnTexts()) EXPECT_NE(text, "[EOF] press ESC key");
}

TEST_F(PlayScreenTest, ShowsScrollAndGaugeTruncatedTowardZero) {
    // Both values drop their fraction toward zero: 315.9 shows 315 and −8.5 shows −8, where
    // rounding down would give −9. The gauge is the last text drawn.
    chart->scrollPos = 315.9;
    gauge->gauge = -8.5;  // a dead EX-HARD gauge keeps its value
    DrawPlayScreen(*chart, *state, *gauge);
    const std::vector<std::string> texts = ScriptDrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "315"), texts.end());
    EXPECT_EQ(texts.back(), "-8");
}

TEST_F(PlayScreenTest, PlacesObjectsByTheirDistanceFromTheScroll) {
    struct Case {
        double distance;  // scrollPos - position
        bool drawn;
        int turntableY, keyY, barY;
    };
    // Fractions also go toward zero: −0.5 puts the turntable note at 0, −1.5 at −1 and 310.75 at
    // 310. A distance of 318.0 is still drawn but 318.01 is not, while far negative distances such
    // as −5000 are still drawn.
    const Case cases[] = {
        {315.0, true, 315, 317, 321},  {318.0, true, 318, 320, 324},
        {318.01, false, 0, 0, 0},      {-0.5, true, 0, 1, 5},
        {-1.5, true, -1, 0, 4},        {-5000.0, true, -5000, -4998, -4994},
        {310.75, true, 310, 312, 316},
    };
    // Measure 0 draws only row 0's bar line, and the counts of 1 let lanes 0 and 1 draw their
    // first note.
    chart->measure = 0;
    chart->laneNoteCount[0] = chart->laneNoteCount[1] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        chart->noteRows[0].barPos = 1000;
        chart->noteRows[0].lanePos[0] = 1000;
        chart->noteRows[0].lanePos[1] = 1000;
        chart->scrollPos = 1000 + c.distance;
        const auto drawn = NotesDrawn();
        if (!c.drawn) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        const std::vector<std::pair<int, int>> expected = {
            {42, c.barY}, {42, c.turntableY}, {93, c.keyY}};
        EXPECT_EQ(drawn, expected);
    }
}

TEST_F(PlayScreenTest, LanesStandSideBySideByTheNoteWidths) {
    struct Case {
        int scratch, white, blue;
        std::vector<int> x;
    };
    ASSERT_EQ(chart->scratchNoteWidth, 49) << "the fixture's note images";
    ASSERT_EQ(chart->whiteNoteWidth, 26);
    ASSERT_EQ(chart->blueNoteWidth, 22);
    // Each lane starts two pixels past the right edge of the lane before it: 42 + 49 + 2 = 93, 93
    // + 26 + 2 = 121, 121 + 22 + 2 = 145. Lane 0 takes the scratch width, odd lanes the white
    // width and the other lanes the blue width. A width of 0 leaves just the 2-pixel gap, as with
    // 96 then 98.
    const Case cases[] = {
        {49, 26, 22, {42, 93, 121, 145, 173, 197, 225, 249}},
        {30, 20, 0, {42, 74, 96, 98, 120, 122, 144, 146}},  // a blue image that failed
    };
    chart->scrollPos = 400.0;
    chart->measure = -1;  // no bar lines
    for (int lane = 0; lane < kLaneCount; lane++) {
        chart->laneNoteCount[lane] = 1;
        chart->noteRows[0].lanePos[lane] = 100;
    }
    for (const Case& c : cases) {
        chart->scratchNoteWidth = c.scratch;
        chart->whiteNoteWidth = c.white;
        chart->blueNoteWidth = c.blue;
        std::vector<int> xs;
        for (const auto& [x, y] : NotesDrawn()) xs.push_back(x);
        EXPECT_EQ(xs, c.x);
    }
}

// Measure 2 draws the bar lines of rows 0 to 2 and skips row 3. All three land at 321, which is
// barPos 0 at scroll 315. Lane 4, with a count of 0, and lane 5, with −3, draw no notes.
TEST_F(PlayScreenTest, EveryBarLineUpToTheLastMeasureAndNoLanePastItsCount) {
    chart->scrollPos = 315.0;
    chart->measure = 2;
    chart->noteRows[3].barPos = 10;  // past the last measure
    chart->laneNoteCount[4] = 0;
    chart->noteRows[0].lanePos[4] = 100;  // a lane without notes
    chart->laneNoteCount[5] = -3;
    EXPECT_EQ(NotesDrawn(), (std::vector<std::pair<int, int>>{{42, 321}, {42, 321}, {42, 321}}));
}

}  // namespace
