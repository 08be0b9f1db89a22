// front_entry_test.cpp -- the game's entry: the kit's start-up settings, the
// test of start-up, the main loop and the shut-down.
#include <gtest/gtest.h>

#include <vector>

#include "front/program_entry.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/front_temp_folder.h"

namespace {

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

    // Both attempts were made, the settings in place for the second.
    EXPECT_EQ(Ops(), (std::vector<ScriptOp>{ScriptOp::Init, ScriptOp::Init}));
    ExpectStartUpSettings();
}

TEST_F(EntryTest, WindowClosedBeforeTheLoopReadsNothing) {
    ScriptCloseWindow();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(Ops(), (std::vector<ScriptOp>{ScriptOp::Init, ScriptOp::End}));
}

}  // namespace
