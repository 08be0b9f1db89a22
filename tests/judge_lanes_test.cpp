// judge_lanes_test.cpp -- passing, DJ AUTO, strikes with their windows and key
// sounds, and misses, lane by lane, on a chart filled by hand.
#include <initializer_list>
#include <ostream>
#include <vector>

#include "play_fixture.h"

namespace {

constexpr double kSpeed = 4.0;  // v, pixels per frame

class JudgeLanesTest : public PlayRecordsTest {
protected:
    void SetUp() override {
        PlayRecordsTest::SetUp();
        chart->scrollSpeed = kSpeed;
        gauge->SetUpGauge(Easy, 0, 100);
    }

    // Appends a note to the lane; returns its row.
    int AddNote(int lane, int pos, int wav) {
        const int row = chart->laneNoteCount[lane]++;
        chart->noteRows[row].lanePos[lane] = pos;
        chart->keysound[row][lane] = static_cast<int16_t>(wav);
        ++chart->noteTotal;
        ++chart->totalNotes;
        return row;
    }

    // Loads a key sound into #WAV index; returns its handle.
    int DefineSound(int index) {
        chart->wavHandles[index] = KitLoadSound("key_sound.wav", 3, -1);
        EXPECT_NE(chart->wavHandles[index], -1);
        return chart->wavHandles[index];
    }

    // Scrolls so that the note at pos stands at distance d past the line.
    void ScrollTo(int pos, double d) { chart->scrollPos = 315.0 + pos + d; }

    // One frame: the given lanes' keys go down at its poll, then the lanes
    // are judged.
    void Frame(std::initializer_list<int> pressed = {}) {
        for (int key : kLaneKeys) ScriptSetKey(key, false);
        ScriptSetKey(KeyLeftControl, false);
        PollInput(state->keyInput);
        for (int lane : pressed) ScriptSetKey(kLaneKeys[lane], true);
        PollInput(state->keyInput);
        ScriptClearCalls();
        JudgeLanes(*chart, *state, *gauge);
    }

    // The sound handles that the last frame played.
    std::vector<int> Played() {
        std::vector<int> handles;
        for (const ScriptCall& c : ScriptCallsOf(ScriptOp::PlaySound)) {
            EXPECT_EQ(c.a, 1);
            EXPECT_EQ(c.b, 1);
            handles.push_back(c.handle);
        }
        return handles;
    }

    int Judged() const {
        int n = 0;
        for (int count : gauge->judgeCount) n += count;
        return n;
    }
};

struct WindowCase {
    const char* name;
    double d;
    int judge;          // None: the press judges nothing
    double v = kSpeed;  // the scroll speed of the frame
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class StrikeWindowTest : public JudgeLanesTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StrikeWindowTest, PressAtDistance) {
    const WindowCase& c = GetParam();
    const int lane = 4;
    const int sound = DefineSound(5);
    AddNote(lane, 1000, 5);
    chart->scrollSpeed = c.v;
    ScrollTo(1000, c.d);
    Frame({lane});

    EXPECT_EQ(Played(), std::vector<int>{sound}) << "every press plays the note's sound";
    if (c.judge == None) {
        EXPECT_EQ(Judged(), 0);
        EXPECT_EQ(state->judgeIndex[lane], 0);
        return;
    }
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(gauge->judgeCount[c.judge], 1);
    EXPECT_EQ(state->judgeIndex[lane], 1);
    EXPECT_EQ(state->effectFrame[lane], c.judge <= Good ? 0 : 16);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StrikeWindowTest,
    ::testing::Values(
        WindowCase{"Late8", 8.0, Kool}, WindowCase{"Early8", -8.0, Kool},
        WindowCase{"Late8_9Truncated", 8.9, Kool}, WindowCase{"Early8_9Truncated", -8.9, Kool},
        WindowCase{"OnTheLine", 0.0, Kool}, WindowCase{"Late9", 9.0, Cool},
        WindowCase{"Early9", -9.0, Cool}, WindowCase{"Late20", 20.0, Cool},
        WindowCase{"Early20", -20.0, Cool}, WindowCase{"Late21", 21.0, Good},
        WindowCase{"Early21", -21.0, Good}, WindowCase{"Late44", 44.0, Good},
        WindowCase{"Early44", -44.0, Good}, WindowCase{"Late45", 45.0, Bad},
        WindowCase{"Early45", -45.0, Bad}, WindowCase{"Late52", 52.0, Bad},
        WindowCase{"Early52", -52.0, Bad}, WindowCase{"Late53", 53.0, Poor},
        WindowCase{"Early53", -53.0, Poor}, WindowCase{"Late56", 56.0, Poor},
        WindowCase{"Early56", -56.0, Poor}, WindowCase{"Early56_9Truncated", -56.9, Poor},
        WindowCase{"Early57", -57.0, None}, WindowCase{"FarEarly", -1000.0, None},
        // v = 4.3: the windows 8.6, 21.5, 47.3, 55.9 and 60.2 are not
        // whole pixels; a whole distance belongs to a window when it
        // is at most the bound.
        WindowCase{"V4_3Late8_9", 8.9, Kool, 4.3}, WindowCase{"V4_3Late9", 9.0, Cool, 4.3},
        WindowCase{"V4_3Early21", -21.0, Cool, 4.3}, WindowCase{"V4_3Late22", 22.0, Good, 4.3},
        WindowCase{"V4_3Early47", -47.0, Good, 4.3}, WindowCase{"V4_3Late48", 48.0, Bad, 4.3},
        WindowCase{"V4_3Early55_9", -55.9, Bad, 4.3}, WindowCase{"V4_3Early56", -56.0, Poor, 4.3},
        WindowCase{"V4_3Early60_9", -60.9, Poor, 4.3}, WindowCase{"V4_3Early61", -61.0, None, 4.3},
        // v = 0.4, below a pixel a frame: KOOL 0.8 holds only a whole
        // distance of 0, COOL 2.0, GOOD 4.4, BAD 5.2; POOR 5.6 adds
        // no whole pixel, so no press gives POOR.
        WindowCase{"V0_4Late0_9", 0.9, Kool, 0.4}, WindowCase{"V0_4Early0_9", -0.9, Kool, 0.4},
        WindowCase{"V0_4Late1", 1.0, Cool, 0.4}, WindowCase{"V0_4Late2_9", 2.9, Cool, 0.4},
        WindowCase{"V0_4Early3", -3.0, Good, 0.4}, WindowCase{"V0_4Late4_9", 4.9, Good, 0.4},
        WindowCase{"V0_4Late5", 5.0, Bad, 0.4}, WindowCase{"V0_4Early5_9", -5.9, Bad, 0.4},
        WindowCase{"V0_4Early6", -6.0, None, 0.4}),
    [](const auto& info) { return std::string(info.param.name); });

// Past 56 the press misses, but the note is more than 12v late, so the miss
// rule takes it as POOR in the same frame.
TEST_F(JudgeLanesTest, PressTooLateLeavesTheNoteToTheMissRule) {
    const int sound = DefineSound(5);
    AddNote(3, 1000, 5);
    ScrollTo(1000, 57.0);
    Frame({3});
    EXPECT_EQ(Played(), std::vector<int>{sound});
    EXPECT_EQ(gauge->judgeCount[Poor], 1);
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(state->judgeIndex[3], 1);
    EXPECT_EQ(state->effectFrame[3], 16);
}

struct MissCase {
    const char* name;
    double d;
    bool missed;
    double v = kSpeed;
};
void PrintTo(const MissCase& c, std::ostream* out) { *out << c.name; }

class MissRuleTest : public JudgeLanesTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissRuleTest, UnstruckNoteAtDistance) {
    const MissCase& c = GetParam();
    DefineSound(5);
    AddNote(2, 1000, 5);
    chart->scrollSpeed = c.v;
    ScrollTo(1000, c.d);
    Frame();
    EXPECT_TRUE(Played().empty()) << "a miss plays nothing";
    EXPECT_EQ(gauge->judgeCount[Poor], c.missed ? 1 : 0);
    EXPECT_EQ(state->judgeIndex[2], c.missed ? 1 : 0);
    EXPECT_EQ(state->effectFrame[2], 16);
}

// 12v is 48 at v = 4, 51.6 at v = 4.3 and 4.8 at v = 0.4: a note is missed
// once its whole distance is above it.
INSTANTIATE_TEST_SUITE_P(
    Speeds, MissRuleTest,
    ::testing::Values(MissCase{"At48", 48.0, false}, MissCase{"At48_9", 48.9, false},
                      MissCase{"At49", 49.0, true}, MissCase{"FarEarly", -500.0, false},
                      MissCase{"FarLate", 5000.0, true}, MissCase{"V4_3At51_9", 51.9, false, 4.3},
                      MissCase{"V4_3At52", 52.0, true, 4.3}, MissCase{"V0_4At4_9", 4.9, false, 0.4},
                      MissCase{"V0_4At5", 5.0, true, 0.4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JudgeLanesTest, LatePressTakesTheNoteAsBadInTheFrameItWouldBeMissed) {
    AddNote(2, 1000, 5);
    ScrollTo(1000, 49.0);
    Frame({2});
    EXPECT_EQ(gauge->judgeCount[Bad], 1);
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(state->judgeIndex[2], 1);
}

TEST_F(JudgeLanesTest, PressAndMissInOneLaneInOneFrame) {
    AddNote(5, 1000, 5);  // 8 late: struck
    AddNote(5, 900, 6);   // listed later but 108 late: missed after the strike
    ScrollTo(1000, 8.0);
    Frame({5});
    EXPECT_EQ(gauge->judgeCount[Kool], 1);
    EXPECT_EQ(gauge->judgeCount[Poor], 1);
    EXPECT_EQ(gauge->lastJudge, Poor);
    EXPECT_EQ(state->judgeIndex[5], 2);
}

// The miss rule runs under DJ AUTO too: a note listed later but already far
// past the line is missed in the frame DJ AUTO strikes the one before it.
TEST_F(JudgeLanesTest, DjAutoStillMissesANoteFarPastTheLine) {
    state->djAuto = true;
    const int first = DefineSound(5);
    DefineSound(6);
    AddNote(5, 1000, 5);  // on the line: struck
    AddNote(5, 900, 6);   // 100 late, above 12v = 48: missed
    ScrollTo(1000, 0.0);
    Frame();
    EXPECT_EQ(Played(), std::vector<int>{first}) << "a miss plays nothing";
    EXPECT_EQ(gauge->judgeCount[Kool], 1);
    EXPECT_EQ(gauge->judgeCount[Poor], 1);
    EXPECT_EQ(gauge->combo, 0);
    EXPECT_EQ(state->judgeIndex[5], 2);
}

TEST_F(JudgeLanesTest, OnePressJudgesOnlyTheFirstNoteInTableOrder) {
    AddNote(1, 1000, 5);
    AddNote(1, 1004, 6);
    ScrollTo(1000, 0.0);
    Frame({1});
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(state->judgeIndex[1], 1);
    Frame();  // the next note is in its window, but no key went down
    EXPECT_EQ(Judged(), 1);
}

TEST_F(JudgeLanesTest, HeldKeyJudgesOnce) {
    AddNote(1, 1000, 5);
    AddNote(1, 1004, 6);
    ScrollTo(1000, 0.0);
    ScriptSetKey(KeyZ, true);
    PollInput(state->keyInput);
    JudgeLanes(*chart, *state, *gauge);
    PollInput(state->keyInput);
    JudgeLanes(*chart, *state, *gauge);
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(state->judgeIndex[1], 1);
}

TEST_F(JudgeLanesTest, PressAfterTheLastNotePlaysIndex00) {
    const int zero = DefineSound(0);
    const int nine = DefineSound(9);
    AddNote(6, 1000, 9);
    ScrollTo(1000, 0.0);
    Frame({6});
    EXPECT_EQ(Played(), std::vector<int>{nine});
    Frame({6});
    EXPECT_EQ(Played(), std::vector<int>{zero});
    EXPECT_EQ(Judged(), 1);
    EXPECT_EQ(state->judgeIndex[6], 1);
}

TEST_F(JudgeLanesTest, PressAfterTheLastNoteWithoutIndex00IsSilent) {
    AddNote(6, 1000, 9);
    state->judgeIndex[6] = 1;
    state->passIndex[6] = 1;
    Frame({6});
    for (const ScriptCall& c : ScriptCallsOf(ScriptOp::PlaySound)) EXPECT_FALSE(c.live);
    EXPECT_EQ(Judged(), 0);
}

// A lane that fills the whole note table: the slot after its last note lies
// past the table and reads as index 00.
TEST_F(JudgeLanesTest, PressAfterAFullLanePlaysIndex00) {
    const int zero = DefineSound(0);
    DefineSound(9);
    for (int k = 0; k < kMaxNotesPerLane; ++k) AddNote(7, 1000 + k, 9);
    state->judgeIndex[7] = kMaxNotesPerLane;
    state->passIndex[7] = kMaxNotesPerLane;
    Frame({7});
    EXPECT_EQ(Played(), std::vector<int>{zero});
    EXPECT_EQ(state->judgeIndex[7], kMaxNotesPerLane);
    EXPECT_EQ(state->passedNotes, 0);
}

TEST_F(JudgeLanesTest, KeySoundIndexOutsideTheTablePlaysNothingButJudges) {
    AddNote(1, 1000, -1);
    AddNote(2, 1000, kIndexCount);
    ScrollTo(1000, 0.0);
    Frame({1, 2});
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(gauge->judgeCount[Kool], 2);
}

TEST_F(JudgeLanesTest, DjAutoTakesOneNotePerLanePerFrame) {
    state->djAuto = true;
    const int first = DefineSound(7);
    const int second = DefineSound(8);
    AddNote(3, 1000, 7);
    AddNote(3, 1000, 8);
    AddNote(4, 1001, 7);  // still 0.7 above the line
    ScrollTo(1000, 0.3);

    Frame();
    EXPECT_EQ(Played(), std::vector<int>{first});
    EXPECT_EQ(gauge->judgeCount[Kool], 1);
    EXPECT_EQ(state->judgeIndex[3], 1);
    EXPECT_EQ(state->effectFrame[3], 0);
    EXPECT_EQ(state->judgeIndex[4], 0);
    EXPECT_EQ(state->effectFrame[4], 16);

    state->effectFrame[3] = 5;  // as the drawing would have counted it
    Frame();
    EXPECT_EQ(Played(), std::vector<int>{second});
    EXPECT_EQ(gauge->judgeCount[Kool], 2);
    EXPECT_EQ(state->judgeIndex[3], 2);
    EXPECT_EQ(state->effectFrame[3], 0);

    Frame();
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Judged(), 2);
}

TEST_F(JudgeLanesTest, DjAutoIgnoresTheKeys) {
    state->djAuto = true;
    DefineSound(7);
    AddNote(3, 1000, 7);
    ScrollTo(1000, -20.0);
    Frame({3});
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Judged(), 0);
}

TEST_F(JudgeLanesTest, PassingLightsTheKeyLanesLedsOnly) {
    AddNote(0, 1000, 5);
    AddNote(5, 1000, 5);
    AddNote(2, 1000, 5);
    ScrollTo(1000, -8.0);
    Frame({2});  // struck early: judged, not yet passed
    EXPECT_EQ(state->judgeIndex[2], 1);
    EXPECT_EQ(state->passIndex[2], 0);
    EXPECT_EQ(state->ledTimer[2], 2);
    EXPECT_EQ(state->passedNotes, 0);

    ScrollTo(1000, 0.0);
    Frame();
    EXPECT_EQ(state->passedNotes, 3);
    for (int lane : {0, 2, 5}) EXPECT_EQ(state->passIndex[lane], 1) << lane;
    EXPECT_EQ(state->ledTimer[0], 2) << "the turntable has no LED";
    EXPECT_EQ(state->ledTimer[2], 0);
    EXPECT_EQ(state->ledTimer[5], 0);
    EXPECT_EQ(state->ledTimer[1], 2);
}

struct ReachCase {
    const char* name;
    double d;
    bool reached;
};
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class ReachLineTest : public JudgeLanesTest, public ::testing::WithParamInterface<ReachCase> {};

// A note passes, lighting its LED, in the first frame its exact distance is 0
// or more, with DJ AUTO on or off; DJ AUTO strikes it in that same frame. A
// note less than a pixel above the line has not reached it, though its whole
// distance is 0.
TEST_P(ReachLineTest, NoteAtDistance) {
    const ReachCase& c = GetParam();
    const int lane = 3;
    const int sound = DefineSound(5);
    AddNote(lane, 1000, 5);
    for (bool djAuto : {false, true}) {
        SCOPED_TRACE(djAuto ? "DJ AUTO" : "played by hand");
        state = std::make_unique<PlayState>();
        state->djAuto = djAuto;
        gauge = std::make_unique<GaugeState>();
        gauge->SetUpGauge(Easy, 0, 100);
        ScrollTo(1000, c.d);
        Frame();

        EXPECT_EQ(state->passedNotes, c.reached ? 1 : 0);
        EXPECT_EQ(state->passIndex[lane], c.reached ? 1 : 0);
        EXPECT_EQ(state->ledTimer[lane], c.reached ? 0 : 2);
        const bool struck = djAuto && c.reached;
        EXPECT_EQ(Played(), struck ? std::vector<int>{sound} : std::vector<int>{});
        EXPECT_EQ(gauge->judgeCount[Kool], struck ? 1 : 0);
        EXPECT_EQ(Judged(), struck ? 1 : 0);
        EXPECT_EQ(state->judgeIndex[lane], struck ? 1 : 0);
        EXPECT_EQ(state->effectFrame[lane], struck ? 0 : 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, ReachLineTest,
                         ::testing::Values(ReachCase{"Above0_9", -0.9, false},
                                           ReachCase{"Above0_1", -0.1, false},
                                           ReachCase{"OnTheLine", 0.0, true},
                                           ReachCase{"Past0_3", 0.3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JudgeLanesTest, PassingLightsTheLedUnderDjAutoToo) {
    state->djAuto = true;
    AddNote(6, 1000, 5);
    ScrollTo(1000, 0.0);
    Frame();
    EXPECT_EQ(state->ledTimer[6], 0);
    EXPECT_EQ(state->passedNotes, 1);
}

TEST_F(JudgeLanesTest, PiledNotesPassOnePerFrame) {
    for (int i = 0; i < 3; ++i) AddNote(7, 1000, 5);
    ScrollTo(1000, 5.0);
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        EXPECT_EQ(state->passedNotes, frame < 3 ? frame : 3) << "frame " << frame;
    }
}

// A note in the chart's very first pair sits at position 0; it must be
// played, passed and missed like any other, or its lane would be stuck.
TEST_F(JudgeLanesTest, NoteAtPositionZeroIsPlayedLikeAnyOther) {
    const int first = DefineSound(3);
    const int second = DefineSound(4);
    AddNote(1, 0, 3);
    AddNote(1, 300, 4);
    AddNote(2, 0, 3);

    ScrollTo(0, 0.0);
    Frame({1});
    EXPECT_EQ(Played(), std::vector<int>{first});
    EXPECT_EQ(gauge->judgeCount[Kool], 1);
    EXPECT_EQ(state->passIndex[1], 1);
    EXPECT_EQ(state->passIndex[2], 1);
    EXPECT_EQ(state->passedNotes, 2);

    ScrollTo(0, 49.0);  // lane 2's note goes unstruck
    Frame();
    EXPECT_EQ(gauge->judgeCount[Poor], 1);
    EXPECT_EQ(state->judgeIndex[2], 1);

    ScrollTo(300, 0.0);
    Frame({1});
    EXPECT_EQ(Played(), std::vector<int>{second});
    EXPECT_EQ(gauge->judgeCount[Kool], 2);
    EXPECT_EQ(state->passedNotes, chart->totalNotes);
}

TEST_F(JudgeLanesTest, LanesAfterAFatalJudgementAreStillJudged) {
    gauge->SetUpGauge(ExHard, 0, 100);
    for (int i = 0; i < 5; ++i) gauge->ApplyJudge(Poor);  // 10.0 left
    AddNote(2, 1000, 5);
    AddNote(5, 1049, 5);
    ScrollTo(1000, 49.0);  // lane 2 missed, lane 5 on the line
    Frame({5});
    EXPECT_TRUE(gauge->dead);
    EXPECT_EQ(gauge->judgeCount[Kool], 1);
    EXPECT_EQ(gauge->combo, 1);
}

}  // namespace
