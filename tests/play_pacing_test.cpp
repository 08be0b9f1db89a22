// play_pacing_test.cpp -- the 60-frame pacing windows of the play, on the
// scripted kit's virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "play/play.h"

namespace {

class PaceFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptReset();
        ASSERT_EQ(KitInit(), 0);
        ScriptSetMillis(1000);
    }
    void TearDown() override { KitEnd(); }
    std::unique_ptr<PlayState> state = std::make_unique<PlayState>();
};

TEST_F(PaceFrameTest, HoldsEveryFrameOfAWindowUntilItsTime) {
    std::vector<int> heldUntil;
    for (int n = 1; n <= 60; n++) {
        PaceFrame(*state);
        heldUntil.push_back(ScriptMillis() - 1000);
    }
    const std::vector<int> first = {16, 33, 50, 66, 83, 100, 116};
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_EQ(heldUntil[i], first[i]) << "frame " << i + 1;
    EXPECT_EQ(heldUntil[59], 1000);
    EXPECT_EQ(state->frameCount, 60);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Sleep).size(), 60u);
}

TEST_F(PaceFrameTest, TheNextWindowStartsFromItsOwnFirstFrame) {
    for (int n = 1; n <= 60; n++) PaceFrame(*state);
    ASSERT_EQ(ScriptMillis(), 2000);
    // Work between the 60th wait and the next window's base is not counted.
    ScriptAdvanceMillis(7);
    PaceFrame(*state);
    EXPECT_EQ(state->frameBaseMillis, 2007);
    EXPECT_EQ(state->frameCount, 1);
    EXPECT_EQ(ScriptMillis(), 2007 + 16);
}

TEST_F(PaceFrameTest, ALateFrameSleepsNothingAndTheNextOnesWaitLess) {
    PaceFrame(*state);        // until 1016
    ScriptAdvanceMillis(30);  // frame 2's work ends at 1046, past its 1033
    ScriptClearCalls();
    PaceFrame(*state);
    EXPECT_TRUE(ScriptCallsOf(ScriptOp::Sleep).empty());
    EXPECT_EQ(ScriptMillis(), 1046);
    PaceFrame(*state);  // frame 3 is held until 1050
    ASSERT_EQ(ScriptCallsOf(ScriptOp::Sleep).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Sleep)[0].a, 4);
}

TEST_F(PaceFrameTest, LatenessDoesNotCarryIntoTheNextWindow) {
    PaceFrame(*state);
    ScriptAdvanceMillis(3000);  // the rest of this window is late throughout
    for (int n = 2; n <= 60; n++) PaceFrame(*state);
    ScriptClearCalls();
    PaceFrame(*state);
    ASSERT_EQ(ScriptCallsOf(ScriptOp::Sleep).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::Sleep)[0].a, 16);
}

TEST_F(PaceFrameTest, AClockRunningBackwardsWaitsOneFrameAtMost) {
    ScriptSetMillis(500000);
    PaceFrame(*state);
    ScriptSetMillis(1000);  // the clock went back, as when it wraps around
    ScriptClearCalls();
    for (int n = 2; n <= 5; n++) PaceFrame(*state);
    const std::vector<ScriptCall> sleeps = ScriptCallsOf(ScriptOp::Sleep);
    ASSERT_EQ(sleeps.size(), 4u);
    for (const ScriptCall& sleep : sleeps) EXPECT_LE(sleep.a, 16);
}

}  // namespace
