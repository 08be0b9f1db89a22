// front_entry_test.cpp -- the game's entry: the kit's start-up settings, the
// test of start-up, the main loop and the shut-down.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "front/program_entry.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/front_temp_folder.h"

namespace {

// A recorded call as the entry's order is compared: what, with which value.
struct Step {
    ScriptOp op;
    int a;
    std::string text;
    bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
    return out << "{op " << static_cast<int>(s.op) << ", " << s.a << ", \"" << s.text << "\"}";
}

std::vector<Step> Steps() {
    std::vector<Step> steps;
    for (const ScriptCall& call : ScriptCalls()) steps.push_back({call.op, call.a, call.text});
    return steps;
}

// Steps 2 to 9 of the entry, each kit start with its result: windowed, the
// title (which names the instance lock) before the first start, the font,
// draw target and running in the background after it, and the second start
// as the test of start-up.
std::vector<Step> EntrySteps(int initResult) {
    return {
        {ScriptOp::WindowMode, 1, ""},
        {ScriptOp::WindowTitle, 0, "Vindaro"},
        {ScriptOp::Init, initResult, ""},
        {ScriptOp::DefaultFontType, 18, ""},
        {ScriptOp::DefaultFont, -1, "MS UI Gothic"},
        {ScriptOp::DrawTarget, KitBackBuffer, ""},
        {ScriptOp::AlwaysRun, 0, ""},
        {ScriptOp::Init, initResult, ""},
    };
}

std::vector<ScriptOp> Ops() {
    std::vector<ScriptOp> ops;
    for (const ScriptCall& call : ScriptCalls()) ops.push_back(call.op);
    return ops;
}

int IndexOf(ScriptOp op) {
    const std::vector<ScriptOp> ops = Ops();
    for (size_t i = 0; i < ops.size(); ++i)
        if (ops[i] == op) return static_cast<int>(i);
    return -1;
}

void ExpectStartUpSettings() {
    EXPECT_EQ(ScriptWindowed(), 1);
    EXPECT_EQ(ScriptWindowTitle(), "Vindaro");
    EXPECT_EQ(ScriptDefaultFontType(), 18);
    EXPECT_EQ(ScriptDefaultFont(), "MS UI Gothic");
    EXPECT_EQ(ScriptDrawTarget(), KitBackBuffer);
    EXPECT_EQ(ScriptAlwaysRun(), 0);
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptReset(); }
    TempWorkingFolder folder_;
};

TEST_F(EntryTest, StartsTheKitRunsTheLoopAndShutsDown) {
    // No song list: the selection screen shows an empty list until the
    // window closes.
    ScriptCloseWindowAt(200);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    ExpectStartUpSettings();
    const int init = IndexOf(ScriptOp::Init);
    const int list = IndexOf(ScriptOp::OpenFile);
    const int end = IndexOf(ScriptOp::End);
    ASSERT_GE(init, 0);
    ASSERT_GE(list, 0);
    ASSERT_GE(end, 0);
    EXPECT_LT(init, list);
    EXPECT_LT(list, end);
    EXPECT_EQ(end, static_cast<int>(ScriptCalls().size()) - 1) << "KitEnd is the last call";
    EXPECT_EQ(ScriptCallsOf(ScriptOp::End).size(), 1u);
    EXPECT_EQ(ScriptCallsOf(ScriptOp::OpenFile)[0].text, "files/music.txt");
    EXPECT_FALSE(ScriptKitRunning());
}

TEST_F(EntryTest, RefusedStartUpSkipsTheLoopAndTheShutDown) {
    ScriptFailInit(true);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);

    // Both attempts were made, the settings in place for the second; nothing
    // follows.
    EXPECT_EQ(Steps(), EntrySteps(-1));
    ExpectStartUpSettings();
}

TEST_F(EntryTest, WindowClosedBeforeTheLoopReadsNothing) {
    ScriptCloseWindow();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    std::vector<Step> expected = EntrySteps(0);
    expected.push_back({ScriptOp::End, 0, ""});
    EXPECT_EQ(Steps(), expected);
}

}  // namespace
