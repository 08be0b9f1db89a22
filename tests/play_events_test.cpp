// play_events_test.cpp -- the chart's events during a play: background images
// and sounds, tempo changes, the lane-cover keys, the end of the chart and the
// stopping of the recent sounds.
#include <algorithm>
#include <set>

#include "play_fixture.h"

namespace {

// Drives a play's per-frame event steps one by one on the chart and state that PlayRecordsTest
// provides, so each test can set events and the scroll position by hand and read the script's
// recorded calls.
class ChartEventsTest : public PlayRecordsTest {
protected:
    // A hi-speed of 1.0 leaves a tempo's scroll speed as 300 / (14400 / bpm) alone, and a speed of
    // 5.0 moves the scroll 5 per frame, enough to carry an event sitting on the line strictly past
    // it in the next frame.
    void SetUp() override {
        PlayRecordsTest::SetUp();
        chart->highSpeed = 1.0;
        chart->scrollSpeed = 5.0;
    }

    // A fresh sound handle for #WAV slot index.
    int LoadSlot(int index) {
        // Overwrites whatever the slot held before, so each call yields a distinct handle that the
        // tests can match against PlaySound and StopSound calls.
        chart->wavHandles[index] = KitLoadSound("song/kick.wav", 3, -1);
        EXPECT_GT(chart->wavHandles[index], 0);
        return chart->wavHandles[index];
    }

    // The event steps of one frame, in the frame's order.
    void RunEventSteps() {
        // Every step reads the position the previous frame reached, and AdvanceScroll runs last,
        // so a tempo applied in this frame already moves this frame's scroll.
        AdvanceBga(*chart, *state);
        StartBgmGroup(*chart, *state);
        ApplyTempoEvent(*chart, *state);
        MoveLaneCover(*state);
        AdvanceScroll(*chart);
    }

    // Every PlaySound handle in call order, so comparing whole lists checks both the order and
    // that nothing started twice.
    static std::vector<int> PlayedHandles() {
        std::vector<int> handles;
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::PlaySound))
            handles.push_back(call.handle);
        return handles;
    }
};

TEST_F(ChartEventsTest, AnImageAtZeroShowsInTheFirstFrameASoundAtZeroStartsInTheSecond) {
    const int image = KitLoadImage("song/back.png", 0);
    chart->bmpHandles[1] = image;
    chart->bgaEvents[0] = {0, 1};
    chart->bgaCount = 1;
    const int sound = LoadSlot(2);
    chart->bgmEvents[0] = {0, 2};
    chart->bgmCount = 1;

    // The scroll starts on the line, so d is 0: the image becomes current, yet the sound does not
    // start until the scroll of 5 has moved the line past it.
    RunEventSteps();
    EXPECT_EQ(state->bgaIndex, 0);
    ASSERT_EQ(ScriptCallsOf(ScriptOp::PlayMovie).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::PlayMovie)[0].handle, image);
    EXPECT_TRUE(PlayedHandles().empty()) << "d = 0 does not start a sound";

    RunEventSteps();
    EXPECT_EQ(PlayedHandles(), std::vector<int>{sound});
    EXPECT_EQ(state->bgmIndex, 1);
}

TEST_F(ChartEventsTest, ImagesPassedTogetherBecomeCurrentOnePerFrameInListOrder) {
    chart->bgaEvents[0] = {10, 1};
    chart->bgaEvents[1] = {5, 2};  // file order, not position order
    chart->bgaCount = 2;
    // The line sits at 315, so both images, at 10 and 5, are passed; they still become current one
    // per frame.
    chart->scrollPos = 315.0 + 20;
    AdvanceBga(*chart, *state);
    EXPECT_EQ(state->bgaIndex, 0);
    AdvanceBga(*chart, *state);
    EXPECT_EQ(state->bgaIndex, 1);
    AdvanceBga(*chart, *state);
    EXPECT_EQ(state->bgaIndex, 1) << "never past the list";
}

TEST_F(ChartEventsTest, OneGroupOfBackgroundSoundsStartsPerFrame) {
    const int a = LoadSlot(1), b = LoadSlot(2), c = LoadSlot(3), d = LoadSlot(4), e = LoadSlot(5);
    chart->bgmEvents[0] = {10, 1};
    chart->bgmEvents[1] = {10, 2};
    chart->bgmEvents[2] = {10, 3};
    chart->bgmEvents[3] = {12, 4};
    chart->bgmEvents[4] = {12, 5};  // past the count: never started
    chart->bgmCount = 4;
    // Three events share position 10 and start in one frame, the event at 12 waits for the next,
    // and the fifth lies past bgmCount.
    chart->scrollPos = 315.0 + 50;

    StartBgmGroup(*chart, *state);
    EXPECT_EQ(PlayedHandles(), (std::vector<int>{a, b, c}));
    StartBgmGroup(*chart, *state);
    EXPECT_EQ(PlayedHandles(), (std::vector<int>{a, b, c, d}));
    StartBgmGroup(*chart, *state);
    EXPECT_EQ(state->bgmIndex, 4);
    const std::vector<int> played = PlayedHandles();
    EXPECT_EQ(std::count(played.begin(), played.end(), e), 0);
}

// A sound index of 0 ends a group even at the same position: that event and
// the ones after it start together in the next frame.
TEST_F(ChartEventsTest, ASoundIndexOfZeroEndsAGroupOfBackgroundSounds) {
    const int zero = LoadSlot(0), a = LoadSlot(1), b = LoadSlot(2);
    chart->bgmEvents[0] = {10, 1};
    chart->bgmEvents[1] = {10, 0};
    chart->bgmEvents[2] = {10, 2};
    chart->bgmCount = 3;
    chart->scrollPos = 315.0 + 50;

    StartBgmGroup(*chart, *state);
    EXPECT_EQ(PlayedHandles(), std::vector<int>{a});
    EXPECT_EQ(state->bgmIndex, 1);
    StartBgmGroup(*chart, *state);
    EXPECT_EQ(PlayedHandles(), (std::vector<int>{a, zero, b}));
    EXPECT_EQ(state->bgmIndex, 3);
}

TEST_F(ChartEventsTest, EventsWithIndicesOutsideTheTablesPlayAndShowNothing) {
    // The counters still step over each event, but no lookup outside the tables reaches the kit.
    chart->bgmEvents[0] = {1, 5000};
    chart->bgmEvents[1] = {2, -7};
    chart->bgmCount = 2;
    chart->bgaEvents[0] = {1, 1296};
    chart->bgaCount = 1;
    chart->scrollPos = 315.0 + 10;
    for (int frame = 0; frame < 3; frame++) RunEventSteps();
    EXPECT_EQ(state->bgmIndex, 2);
    EXPECT_EQ(state->bgaIndex, 0);
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::PlaySound).empty());
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::PlayMovie).empty());
}

TEST_F(ChartEventsTest, ATempoOfZeroEndsTheTempoChanges) {
    chart->bpmShown = 240;
    // A tempo of 0 stops the list, so the later 180 is never reached and the shown tempo and speed
    // keep their old values.
    chart->bpmEvents[0] = {10.0, 0.0};
    chart->bpmEvents[1] = {20.0, 180.0};
    chart->bpmCount = 2;
    for (int frame = 0; frame < 20; frame++) RunEventSteps();
    EXPECT_EQ(state->bpmIndex, 0);
    EXPECT_EQ(chart->bpmShown, 240);
    EXPECT_EQ(chart->scrollSpeed, 5.0);
}

TEST_F(ChartEventsTest, TempoChangesApplyOnePerFrameStrictlyPastTheLine) {
    chart->highSpeed = 1.3;
    chart->bpmEvents[0] = {0.0, 150.5};
    chart->bpmEvents[1] = {0.0, 180.0};
    // The scroll starts on the line, so d = 0; a quarter step puts both events strictly past it.
    ApplyTempoEvent(*chart, *state);
    EXPECT_EQ(state->bpmIndex, 0) << "d = 0 applies nothing";
    chart->scrollPos += 0.25;
    ApplyTempoEvent(*chart, *state);
    EXPECT_EQ(state->bpmIndex, 1);
    // 150.5 is shown truncated to 150, while the speed uses the full value.
    EXPECT_EQ(chart->bpmShown, 150);
    EXPECT_EQ(chart->scrollSpeed, 300 / (14400.0 / 150.5) * 1.3);
    ApplyTempoEvent(*chart, *state);
    EXPECT_EQ(chart->bpmShown, 180);
    EXPECT_EQ(chart->scrollSpeed, 300 / (14400.0 / 180.0) * 1.3);
}

TEST_F(ChartEventsTest, TempoChangeDividesTheMeasureByTheFramesPerMeasureThenAppliesTheHiSpeed) {
    // 1.3 less three presses of 0.1 on the selection screen.
    chart->highSpeed = 1.3 - 0.1 - 0.1 - 0.1;
    ASSERT_EQ(chart->highSpeed, 0.9999999999999999);
    chart->bpmEvents[0] = {0.0, 84.0};
    chart->scrollPos += 0.25;
    // Both events share position 0, yet only the first applies in this frame.
    ApplyTempoEvent(*chart, *state);
    // 300 / (14400 / 84) = 300 / 171.42857142857142 = 1.7500000000000002, times
    // the hi-speed 1.75; 300 * 84 / 14400 first would give 1.7499999999999998.
    EXPECT_EQ(chart->scrollSpeed, 1.75);
}

TEST_F(ChartEventsTest, ASoundAndATempoDueTogetherStartTheSoundAndScrollAtTheNewSpeed) {
    const int sound = LoadSlot(1);
    chart->bgmEvents[0] = {3, 1};
    chart->bgmCount = 1;
    chart->bpmEvents[0] = {3.0, 480.0};
    // The sound and tempo at 3 are 1 past the line; 480 gives 300 / (14400 / 480) = 300 / 30 = 10,
    // so the scroll moves 10 in this same frame, from 315 + 4 to 315 + 4 + 10.
    chart->scrollPos = 315.0 + 4;
    RunEventSteps();
    EXPECT_EQ(PlayedHandles(), std::vector<int>{sound});
    EXPECT_EQ(chart->scrollSpeed, 10.0);
    EXPECT_EQ(chart->scrollPos, 315.0 + 4 + 10.0);
}

TEST_F(ChartEventsTest, LaneCoverKeysActOnlyInTheFrameTheyGoDown) {
    struct Case {
        int up, down, expected;
    };
    // A hold count of 1 marks the frame a key went down: up alone moves the cover by -10, down by
    // +10, both cancel, and any longer hold does nothing.
    const Case cases[] = {
        {1, 0, -330}, {0, 1, -310}, {1, 1, -320}, {2, 0, -320}, {0, 5, -320},
    };
    for (const Case& c : cases) {
        state->laneCoverY = -320;
        state->keyInput.holdFrames[KeyUp] = c.up;
        state->keyInput.holdFrames[KeyDown] = c.down;
        MoveLaneCover(*state);
        EXPECT_EQ(state->laneCoverY, c.expected) << "up " << c.up << " down " << c.down;
    }
    // No bounds during the play.
    state->laneCoverY = -320;
    state->keyInput.holdFrames[KeyUp] = 1;
    state->keyInput.holdFrames[KeyDown] = 0;
    // Forty fresh presses of 10 each take -320 to -720, with no clamp.
    for (int press = 0; press < 40; press++) MoveLaneCover(*state);
    EXPECT_EQ(state->laneCoverY, -720);
}

TEST_F(ChartEventsTest, TheEndComesOnceEverySoundStartedAndEveryNotePassed) {
    // A fresh chart has zero sounds and zero notes, so both counts are already met.
    UpdateEndOfChart(*chart, *state);
    EXPECT_TRUE(state->eofReached) << "no sounds and no notes: the end at once";

    // A new PlayState clears eofReached; the end needs bgmIndex to reach bgmCount and passedNotes
    // to reach totalNotes together.
    state = std::make_unique<PlayState>();
    chart->bgmCount = 2;
    chart->totalNotes = 3;
    state->bgmIndex = 2;
    state->passedNotes = 2;
    UpdateEndOfChart(*chart, *state);
    EXPECT_FALSE(state->eofReached);
    state->passedNotes = 3;
    state->bgmIndex = 1;
    UpdateEndOfChart(*chart, *state);
    EXPECT_FALSE(state->eofReached);
    state->bgmIndex = 2;
    UpdateEndOfChart(*chart, *state);
    EXPECT_TRUE(state->eofReached);
    chart->totalNotes = 4;
    UpdateEndOfChart(*chart, *state);
    EXPECT_TRUE(state->eofReached) << "the end stays noticed";
}

// Every lane-1 row owns its own sound, so each stopped handle names exactly one row.
class StopPlaySoundsTest : public ChartEventsTest {
protected:
    // Slot r + 1 holds a sound of its own for row r of lane 1.
    void SetUp() override {
        ChartEventsTest::SetUp();
        for (int row = 0; row <= 100; row++) {
            rowSound[row] = LoadSlot(row + 1);
            chart->keysound[row][1] = static_cast<int16_t>(row + 1);
        }
        // Clears the load calls made above so that only this test's stops are counted.
        ScriptClearCalls();
    }
    // Maps each StopSound handle back to the rows whose sound it is.
    std::set<int> StoppedRows() const {
        std::set<int> rows;
        for (const ScriptCall& call : ScriptCallsOf(ScriptOp::StopSound)) {
            for (int row = 0; row <= 100; row++) {
                if (call.handle == rowSound[row]) rows.insert(row);
            }
        }
        return rows;
    }
    int rowSound[101] = {};
};

TEST_F(StopPlaySoundsTest, StopsTheNextNoteAndTheThirtyNineBeforeIt) {
    // Rows 10 down to 0: a window of 40 is clamped at row 0.
    state->judgeIndex[1] = 10;
    StopPlaySounds(*chart, *state);
    std::set<int> expected;
    for (int row = 0; row <= 10; row++) expected.insert(row);
    EXPECT_EQ(StoppedRows(), expected);

    ScriptClearCalls();
    // 100 - 39 = 61, so rows 61 to 100 are stopped.
    state->judgeIndex[1] = 100;
    StopPlaySounds(*chart, *state);
    expected.clear();
    for (int row = 61; row <= 100; row++) expected.insert(row);
    EXPECT_EQ(StoppedRows(), expected);
}

TEST_F(StopPlaySoundsTest, StopsTheRecentBackgroundSoundsAndSkipsBadIndices) {
    chart->bgmEvents[0] = {5, 3};
    chart->bgmEvents[1] = {6, 4};
    chart->bgmEvents[2] = {7, 9999};
    chart->bgmCount = 3;
    // A negative slot on lane 2 is skipped, as is slot 9999 among the background events.
    chart->keysound[0][2] = -5;
    state->bgmIndex = 3;
    StopPlaySounds(*chart, *state);
    EXPECT_EQ(StoppedRows(),
              (std::set<int>{0, 2, 3}));  // lane 1's row 0; slots 3 and 4 are rows 2 and 3
}

TEST_F(StopPlaySoundsTest, AFullLaneStopsOnlyRowsOfTheTable) {
    // The table's last row reuses slot 1, which is row 0's sound, so row 0 showing up proves that
    // last row was stopped.
    chart->keysound[kMaxNotesPerLane - 1][1] = 1;
    // The index one past the table is not read as a row; only rows inside it are stopped.
    state->judgeIndex[1] = kMaxNotesPerLane;  // every row judged
    state->bgmIndex = kMaxBgmEvents;
    chart->bgmCount = kMaxBgmEvents;
    StopPlaySounds(*chart, *state);
    EXPECT_EQ(StoppedRows(), std::set<int>{0});
}

}  // namespace
