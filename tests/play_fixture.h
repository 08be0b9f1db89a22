// play_fixture.h -- the common ground of the play tests: a running scripted
// kit inside the play's fixture folder (its own skin under files/pic and its
// songs under song/).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "play/gauge_state.h"
#include "play/play.h"
#include "play/play_state.h"

inline std::string PlayFixtureFolder() {
    const char* root = std::getenv("VINDARO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tests/data/play";
}

class PlayKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[4096];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previousFolder_ = buffer;
        ASSERT_EQ(chdir(PlayFixtureFolder().c_str()), 0) << "the play's fixture folder is missing";
        ForgetFolderListings();
        ScriptReset();
        ASSERT_EQ(KitInit(), 0);
    }
    void TearDown() override {
        KitEnd();
        EXPECT_EQ(chdir(previousFolder_.c_str()), 0);
        ForgetFolderListings();
    }

private:
    std::string previousFolder_;
};

// The records of one play, made afresh for each test as the play makes them,
// on a running kit in the fixture folder. The sounds go with the records.
class PlayRecordsTest : public PlayKitTest {
protected:
    void SetUp() override {
        PlayKitTest::SetUp();
        chart = std::make_unique<ChartData>();
        gauge = std::make_unique<GaugeState>();
        state = std::make_unique<PlayState>();
    }
    void TearDown() override {
        state.reset();
        gauge.reset();
        chart.reset();
        KitDeleteAllSounds();
        PlayKitTest::TearDown();
    }

    std::unique_ptr<ChartData> chart;
    std::unique_ptr<GaugeState> gauge;
    std::unique_ptr<PlayState> state;
};

// The texts drawn since the last KitClearScreen: after a play, the result
// screen's.
inline std::vector<std::string> TextsSinceLastClear() {
    const std::vector<ScriptCall>& calls = ScriptCalls();
    size_t start = 0;
    for (size_t i = 0; i < calls.size(); i++) {
        if (calls[i].op == ScriptOp::Clear) start = i + 1;
    }
    std::vector<std::string> texts;
    for (size_t i = start; i < calls.size(); i++) {
        if (calls[i].op == ScriptOp::DrawText) texts.push_back(calls[i].text);
    }
    return texts;
}

// The index of the first recorded call of op, or -1.
inline int FirstCallOf(ScriptOp op) {
    const std::vector<ScriptCall>& calls = ScriptCalls();
    for (size_t i = 0; i < calls.size(); i++) {
        if (calls[i].op == op) return static_cast<int>(i);
    }
    return -1;
}

// The handle of the first load of op (LoadImage, LoadSound) whose path ends
// in suffix, or 0.
inline int HandleLoadedFrom(ScriptOp op, const std::string& suffix) {
    for (const ScriptCall& call : ScriptCallsOf(op)) {
        if (call.text.size() >= suffix.size() &&
            call.text.compare(call.text.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return call.handle;
        }
    }
    return 0;
}
