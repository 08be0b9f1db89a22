// key_input_test.cpp -- the key table with its hold counters, the joypad merge
// and the lanes' presses, driven through the scripted kit's input.
#include "play/key_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/kit.h"
#include "platform/scripted/script.h"

namespace {

// PadButton(n) shifts PadButton0 left by n, so PadButton(8) | PadButton(9) is the two-button chord
// the tables below expect to read as Escape.
constexpr int PadButton(int n) { return PadButton0 << n; }

// What the keyboard and the joypad hold at one poll.
struct Poll {
    std::vector<int> keys;
    int pad = 0;
};

class KeyInputTest : public ::testing::Test {
protected:
    // ScriptReset runs before every test, so scripted key and pad state from an earlier case does
    // not carry into this one.
    void SetUp() override { ScriptReset(); }

    // Sets the keyboard to exactly the given keys and the joypad to its bits,
    // then polls.
    void Apply(const Poll& poll) {
        // All codes 0 to 255 are cleared first, so a poll holds only the listed keys; a key left
        // out of the next Poll reads as released, which is how the tables express a release.
        for (int code = 0; code < 256; ++code) ScriptSetKey(code, false);
        for (int code : poll.keys) ScriptSetKey(code, true);
        ScriptSetPad(poll.pad);
        // Each Apply is exactly one poll, and the per-poll expectations count on the counters
        // moving once per call.
        PollInput(input);
    }

    // The same input lives through all of a test's Apply calls, so holdFrames carry over from poll
    // to poll.
    KeyInput input;
};

struct HoldCase {
    const char* name;
    std::vector<Poll> polls;
    // The one key whose counter and held flag are checked after every poll.
    int code;
    std::vector<int> counters;  // holdFrames[code] after each poll
};
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

class HoldCounterTest : public KeyInputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldCounterTest, CountsPollAfterPoll) {
    const HoldCase& c = GetParam();
    // Polls and counters must pair one to one; a mismatched case stops here instead of indexing
    // past counters.
    ASSERT_EQ(c.polls.size(), c.counters.size());
    for (size_t i = 0; i < c.polls.size(); ++i) {
        Apply(c.polls[i]);
        EXPECT_EQ(input.holdFrames[c.code], c.counters[i]) << "after poll " << i + 1;
        // keyHeld must be 1 exactly when the counter is positive, e.g. counters {1, 2, 3, 0, 1}
        // mean keyHeld 1, 1, 1, 0, 1.
        EXPECT_EQ(input.keyHeld[c.code], c.counters[i] > 0 ? 1 : 0) << "after poll " << i + 1;
    }
}

// In KeyboardThenJoypadIsOneHold, X alone, then X with PadButton(1), then the button alone count
// 1, 2, 3: changing source mid-hold does not restart the count. Escape needs buttons 8 and 9
// together and starts at 1 on the poll where the second goes down.
const HoldCase kHoldCases[] = {
    {"AlreadyDownAtFirstPoll", {{{KeyZ}}}, KeyZ, {1}},
    {"HeldCountsUpReleaseResetsPressAgain",
     {{{KeyZ}}, {{KeyZ}}, {{KeyZ}}, {}, {{KeyZ}}},
     KeyZ,
     {1, 2, 3, 0, 1}},
    {"KeyOutsideTheTableIsCountedToo", {{{100}}, {{100}}}, 100, {1, 2}},
    {"KeyboardThenJoypadIsOneHold",
     {{{KeyX}, 0}, {{KeyX}, PadButton(1)}, {{}, PadButton(1)}, {{}, 0}},
     KeyX,
     {1, 2, 3, 0}},
    {"JoypadThenKeyboardIsOneHold",
     {{{}, PadLeft}, {{KeyZ}, PadLeft}, {{KeyZ}, 0}, {{KeyZ}, 0}},
     KeyZ,
     {1, 2, 3, 4}},
    {"StickUpHoldsLeftShift", {{{}, PadUp}, {{}, PadUp}, {{}, 0}}, KeyLeftShift, {1, 2, 0}},
    {"Button8AloneIsNotEscape", {{{}, PadButton(8)}, {{}, PadButton(8)}}, KeyEscape, {0, 0}},
    {"Button9AloneIsNotEscape", {{{}, PadButton(9)}}, KeyEscape, {0}},
    {"EscapeWhenTheSecondButtonGoesDown",
     {{{}, PadButton(8)},
      {{}, PadButton(8) | PadButton(9)},
      {{}, PadButton(8) | PadButton(9)},
      {{}, PadButton(9)}},
     KeyEscape,
     {0, 1, 2, 0}},
    {"EscapeKeyAndButtonsAreOneHold",
     {{{KeyEscape}, 0},
      {{KeyEscape}, PadButton(8) | PadButton(9)},
      {{}, PadButton(8) | PadButton(9)}},
     KeyEscape,
     {1, 2, 3}},
};

// The lambda makes each case's name its test name.
INSTANTIATE_TEST_SUITE_P(Cases, HoldCounterTest, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PadCase {
    int bits;
    int code;  // -1: no key at all
};

class PadMergeTest : public KeyInputTest, public ::testing::WithParamInterface<PadCase> {};

// Each joypad input sets its own key and no other.
TEST_P(PadMergeTest, SetsOnlyItsKey) {
    const PadCase& c = GetParam();
    Apply({{}, c.bits});
    for (int code = 0; code < 256; ++code) {
        // Only c.code may be held; with code -1 nothing matches, so all 256 counters must stay 0.
        const int expected = code == c.code ? 1 : 0;
        EXPECT_EQ(input.keyHeld[code], expected) << "code " << code;
        EXPECT_EQ(input.holdFrames[code], expected) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PadMergeTest,
                         ::testing::Values(PadCase{PadUp, KeyLeftShift},
                                           PadCase{PadDown, KeyLeftControl}, PadCase{PadLeft, KeyZ},
                                           PadCase{PadButton(7), KeyS}, PadCase{PadButton(1), KeyX},
                                           PadCase{PadButton(2), KeyD}, PadCase{PadButton(4), KeyC},
                                           PadCase{PadButton(3), KeyF}, PadCase{PadButton(6), KeyV},
                                           PadCase{PadButton(8) | PadButton(9), KeyEscape},
                                           // Unused inputs.
                                           PadCase{PadRight, -1}, PadCase{PadButton(0), -1},
                                           PadCase{PadButton(5), -1}, PadCase{PadButton(10), -1},
                                           PadCase{PadButton(11), -1}));

TEST_F(KeyInputTest, DetachedJoypadAddsNothing) {
    // With the joypad detached, bits that would otherwise give Left Shift, X and Escape leave
    // every counter at 0.
    ScriptSetPadAttached(false);
    Apply({{}, PadUp | PadButton(1) | PadButton(8) | PadButton(9)});
    for (int code = 0; code < 256; ++code) EXPECT_EQ(input.holdFrames[code], 0) << code;
}

// A key held for longer than the counter can count stays held: it never
// wraps round to a new press.
TEST_F(KeyInputTest, CounterOfAVeryLongHoldStopsAtItsLargestValue) {
    // From INT32_MAX - 1, the next held poll reaches INT32_MAX and the one after stays there.
    input.holdFrames[KeyZ] = INT32_MAX - 1;
    Apply({{KeyZ}});
    EXPECT_EQ(input.holdFrames[KeyZ], INT32_MAX);
    Apply({{KeyZ}});
    EXPECT_EQ(input.holdFrames[KeyZ], INT32_MAX);
    // Lane 1 is Z's lane; 0 here shows the saturated counter is not read as a fresh press.
    EXPECT_EQ(IsLanePressed(input, 1), 0);
    Apply({});
    EXPECT_EQ(input.holdFrames[KeyZ], 0);
}

TEST_F(KeyInputTest, PressBetweenTwoPollsIsNeverSeen) {
    // The tap falls after the first poll and is over before the second, so neither poll sees Z
    // down.
    ScriptTapKey(ScriptMillis() + 1, KeyZ, 5);
    PollInput(input);
    ScriptAdvanceMillis(16);
    PollInput(input);
    EXPECT_EQ(input.holdFrames[KeyZ], 0);
}

TEST_F(KeyInputTest, EachLaneAnswersToItsKeyOnlyOnTheFirstPoll) {
    // Lane 0 is Left Shift and lanes 1 to 7 are Z, S, X, D, C, F, V, the same keys the joypad
    // table maps onto.
    const int laneKeys[8] = {KeyLeftShift, KeyZ, KeyS, KeyX, KeyD, KeyC, KeyF, KeyV};
    for (int lane = 0; lane < 8; ++lane) {
        // The empty poll releases the previous lane's key, so the next poll is a fresh press.
        Apply({});
        Apply({{laneKeys[lane]}});
        for (int other = 0; other < 8; ++other) {
            EXPECT_EQ(IsLanePressed(input, other), other == lane ? 1 : 0)
                << "key of lane " << lane << ", asked lane " << other;
        }
        // The same key still held on the following poll gives 0: a lane reports a press only on
        // its first poll.
        Apply({{laneKeys[lane]}});
        EXPECT_EQ(IsLanePressed(input, lane), 0) << "held key of lane " << lane;
    }
}

struct TurntableCase {
    const char* name;
    std::vector<Poll> polls;
    std::vector<int> pressed;  // IsLanePressed(lane 0) after each poll
};
void PrintTo(const TurntableCase& c, std::ostream* out) { *out << c.name; }

class TurntableTest : public KeyInputTest, public ::testing::WithParamInterface<TurntableCase> {};

TEST_P(TurntableTest, PressesOfLaneZero) {
    const TurntableCase& c = GetParam();
    for (size_t i = 0; i < c.polls.size(); ++i) {
        Apply(c.polls[i]);
        EXPECT_EQ(IsLanePressed(input, 0), c.pressed[i]) << "after poll " << i + 1;
    }
}

// Lane 0 answers to Left Shift or Left Control: Ctrl going down while Shift is held is a new press
// (1, 0, 1), as is stick down added to stick up, while both keys in one poll make a single press.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurntableTest,
    ::testing::Values(
        TurntableCase{"CtrlAlone", {{{KeyLeftControl}}, {{KeyLeftControl}}}, {1, 0}},
        TurntableCase{"ShiftHeldThenCtrl",
                      {{{KeyLeftShift}}, {{KeyLeftShift}}, {{KeyLeftShift, KeyLeftControl}}},
                      {1, 0, 1}},
        TurntableCase{"BothAtOnce", {{{KeyLeftShift, KeyLeftControl}}, {{KeyLeftShift}}}, {1, 0}},
        TurntableCase{"StickUpThenDown", {{{}, PadUp}, {{}, PadUp | PadDown}}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
