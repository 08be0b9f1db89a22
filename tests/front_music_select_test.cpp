// front_music_select_test.cpp -- the selection screen and its hidden-option
// face, driven through the scripted kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "front/music_select_state.h"
#include "front/select_screen_draw.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"

namespace {

// A drawn text as the tests compare it.
struct Drawn {
    // Only the position and text of a draw are kept. Colour and font are checked separately,
    // against the raw calls.
    int x, y;
    std::string text;
    bool operator==(const Drawn&) const = default;
};

// gtest uses this to print readable positions and texts when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "(" << d.x << ", " << d.y << ") \"" << d.text << "\"";
}

// Texts drawn with the screen's own font count as texts too.
bool IsText(const ScriptCall& call) {
    return call.op == ScriptOp::DrawText || call.op == ScriptOp::DrawTextWithFont;
}

// The texts of each pass: what was drawn after each present, up to the next.
std::vector<std::vector<Drawn>> TextsByPass() {
    // Texts drawn before the first Present have no pass yet and are dropped. Each Present opens
    // the next entry, so passes[0] holds what followed the first present.
    std::vector<std::vector<Drawn>> passes;
    for (const ScriptCall& call : ScriptCalls()) {
        if (call.op == ScriptOp::Present)
            passes.emplace_back();
        else if (IsText(call) && !passes.empty())
            passes.back().push_back({call.x, call.y, call.text});
    }
    return passes;
}

// The last text drawn at x, y ("" when none).
std::string LastTextAt(int x, int y) {
    // A later draw at the same place replaces an earlier one, so the result is what the final pass
    // showed there.
    std::string last;
    for (const ScriptCall& call : ScriptCalls())
        if (IsText(call) && call.x == x && call.y == y) last = call.text;
    return last;
}

bool WasDrawn(const std::string& text) {
    for (const std::string& drawn : ScriptDrawnTexts())
        if (drawn == text) return true;
    return false;
}

// The screen's calls with each run of texts folded into one "draw".
std::vector<std::string> PassShape() {
    // Calls other than texts, present, clear and font creation or deletion are skipped. A run of
    // texts folds into one "draw", so a pass of 17 texts gives one entry.
    std::vector<std::string> shape;
    for (const ScriptCall& call : ScriptCalls()) {
        const char* step = IsText(call)                      ? "draw"
                           : call.op == ScriptOp::Present    ? "present"
                           : call.op == ScriptOp::Clear      ? "clear"
                           : call.op == ScriptOp::CreateFont ? "font"
                           : call.op == ScriptOp::DeleteFont ? "delete font"
                                                             : nullptr;
        // A skipped call pushes nothing, so texts on both sides of it still fold into a single
        // "draw".
        if (step == nullptr || (!shape.empty() && shape.back() == "draw" && IsText(call))) continue;
        shape.push_back(step);
    }
    return shape;
}

// These exact bytes identify the hidden face, both for WasDrawn and to pick out hidden passes in
// TextsByPass.
const char* const kHiddenHeader = "裏option 0はOFF, 1はON　　選曲に戻るにはF5";

class MusicSelectTest : public ::testing::Test {
protected:
    // Tests that loop over cases call SetUp again, which clears the script record and replaces the
    // state before each case.
    void SetUp() override {
        ScriptReset();
        KitInit();
        state_ = std::make_unique<MusicSelectState>();
        SetSongs(3);
    }

    // Only slots 0 to count-1 are written. Later slots keep their earlier songs, which the
    // shortened-list test relies on.
    void SetSongs(int count) {
        state_->musicCount = count;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            state_->musicEntries[i] = {"song" + n + "/", "chart" + n + ".bme", "Title " + n,
                                       "Diff " + n};
        }
    }

    // count presses of code, one every 100 ms from at; returns the time after.
    static int Taps(int at, int code, int count) {
        for (int i = 0; i < count; ++i) ScriptTapKey(at + 100 * i, code, 30);
        return at + 100 * count;
    }

    // Runs the screen once, leaving it with V at the given time.
    void RunLeavingAt(int at) {
        // The V tap is what ends RunMusicSelect here, so every other tap has to be scheduled
        // before at.
        ScriptTapKey(at, KeyV, 30);
        state_->RunMusicSelect();
    }

    std::unique_ptr<MusicSelectState> state_;
};

TEST_F(MusicSelectTest, FirstPassShowsTheSongOptionsAndHelp) {
    RunLeavingAt(100);
    const std::vector<Drawn> expected = {
        {10, 10, "MusicSelect: 1 / 3"},
        {10, 28, "Title 0"},
        {10, 60, "Difficulty: Diff 0"},
        {10, 110, "HIGHSPEED: 1.3"},
        {10, 130, "LANECOVER: 0"},
        {10, 150, "GAUGETYPE :"},
        {120, 150, "EASY     NORMALより減少が緩やかなゲージです。初心者向け"},
        {120, 170, "曲終了時にゲージの残りが80％以上あればクリアになります。"},
        {10, 300, "左SHIFT/左Ctrl で曲の選択"},
        {10, 320, "V"},
        {60, 320, "で曲の決定"},
        {10, 340, "Z/S"},
        {60, 340, "でハイスピードの変更"},
        {10, 360, "X/D"},
        {60, 360, "でレーンカバーの調整"},
        {10, 380, "C"},
        {60, 380, "でグルーヴゲージの選択"},
    };
    const auto passes = TextsByPass();
    ASSERT_GE(passes.size(), 2u);
    // The first pass shows slot 0, the option defaults (1.3, cover 0, EASY) and the help lines, in
    // this order.
    EXPECT_EQ(passes[0], expected);
    // The full-width percent sign, in Shift-JIS.
    EXPECT_NE(expected[7].text.find("80\x81\x93"), std::string::npos);

    // Every text of every pass uses selectTextColor, the titles drawn with the font included.
    for (const ScriptCall& call : ScriptCalls()) {
        if (IsText(call)) {
            EXPECT_EQ(call.colour, selectTextColor) << call.text;
        }
    }

    // The title goes in the screen's own 30-pixel font, which dies with it.
    const auto fonts = ScriptCallsOf(ScriptOp::CreateFont);
    // Exactly one font is made per run of the screen, and the title draws use its handle. No font
    // is left alive after RunMusicSelect returns.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].text, "MS UI Gothic");
    EXPECT_EQ(fonts[0].a, 30);
    EXPECT_EQ(fonts[0].b, 34);
    const auto titles = ScriptCallsOf(ScriptOp::DrawTextWithFont);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0].font, fonts[0].handle);
    EXPECT_EQ(ScriptLiveFonts(), 0);

    // Leaving copies the folder and chart file of the slot under the cursor, here slot 0.
    EXPECT_EQ(state_->chosenFolder, "song0/");
    EXPECT_EQ(state_->chosenChartFile, "chart0.bme");
}

TEST_F(MusicSelectTest, EachPassPresentsClearsThenDrawsAndLeavingShowsTheLast) {
    RunLeavingAt(40);  // V goes down in the third pass
    // One font is made first. Each pass then presents, clears and draws. On the way out the font
    // is deleted, followed by a last present and clear.
    EXPECT_EQ(PassShape(), (std::vector<std::string>{"font", "present", "clear", "draw", "present",
                                                     "clear", "draw", "present", "clear", "draw",
                                                     "delete font", "present", "clear"}));

    // Already closed: no pass, but the same way out.
    SetUp();
    ScriptCloseWindow();
    state_->RunMusicSelect();
    EXPECT_EQ(PassShape(), (std::vector<std::string>{"font", "delete font", "present", "clear"}));
}

TEST_F(MusicSelectTest, HighSpeedStopsExactlyAtItsBounds) {
    // 87 presses from 1.3 fall just short of 10.0 but already show it.
    RunLeavingAt(Taps(100, KeyZ, 87) + 100);
    EXPECT_LT(state_->highSpeed, 10.0);
    EXPECT_GT(state_->highSpeed, 9.99);
    EXPECT_EQ(LastTextAt(10, 110), "HIGHSPEED: 10.0");

    // Script time carries on between runs, so each new run schedules its taps after the current
    // time.
    int at = ScriptMillis() + 200;
    RunLeavingAt(Taps(at, KeyZ, 1) + 100);
    EXPECT_EQ(state_->highSpeed, 10.0);
    at = ScriptMillis() + 200;
    RunLeavingAt(Taps(at, KeyZ, 3) + 100);
    EXPECT_EQ(state_->highSpeed, 10.0);

    state_->highSpeed = 1.3;
    at = ScriptMillis() + 200;
    // Twelve S presses from 1.3 end just above 0.1, shown as "0.1". Two more clamp the value to
    // exactly 0.1.
    RunLeavingAt(Taps(at, KeyS, 12) + 100);
    EXPECT_GT(state_->highSpeed, 0.1);
    EXPECT_LT(state_->highSpeed, 0.11);
    EXPECT_EQ(LastTextAt(10, 110), "HIGHSPEED: 0.1");
    at = ScriptMillis() + 200;
    RunLeavingAt(Taps(at, KeyS, 2) + 100);
    EXPECT_EQ(state_->highSpeed, 0.1);
}

TEST_F(MusicSelectTest, LaneCoverStaysBetweenOpenAndClosed) {
    // Cover starts at -320 and X adds 10 per press, so 32 presses reach 0, shown as 320. The
    // display is laneCover + 320, so -10 shows 310 and -320 shows 0.
    RunLeavingAt(Taps(100, KeyX, 32) + 100);
    EXPECT_EQ(state_->laneCover, 0);
    EXPECT_EQ(LastTextAt(10, 130), "LANECOVER: 320");

    int at = ScriptMillis() + 200;
    RunLeavingAt(Taps(at, KeyX, 2) + 100);
    EXPECT_EQ(state_->laneCover, 0);

    at = ScriptMillis() + 200;
    RunLeavingAt(Taps(at, KeyD, 1) + 100);
    EXPECT_EQ(state_->laneCover, -10);
    EXPECT_EQ(LastTextAt(10, 130), "LANECOVER: 310");

    at = ScriptMillis() + 200;
    // Forty D presses would go past -320, but the value stops there.
    RunLeavingAt(Taps(at, KeyD, 40) + 100);
    EXPECT_EQ(state_->laneCover, -320);
    EXPECT_EQ(LastTextAt(10, 130), "LANECOVER: 0");
}

TEST_F(MusicSelectTest, GaugeTypeCyclesDownAndWraps) {
    struct Case {
        int presses;
        int gaugeType;
        const char* line1;
        const char* line2;
    };
    // The cycle starts at EASY and goes NORMAL, HARD, EX-HARD, then back to EASY after four
    // presses.
    const Case cases[] = {
        {1, Normal, "NORMAL   通常のゲージです。",
         "曲終了時にゲージの残りが80％以上あればクリアになります。"},
        {2, Hard, "HARD     ゲージの減少が激しいゲージです。",
         "ゲージが無くなるとゲームオーバーになります。"},
        {3, ExHard, "EX-HARD  ゲージの減少がとてつもなく激しいゲージです。",
         "ゲージが無くなるとゲームオーバーになります。"},
        {4, Easy, "EASY     NORMALより減少が緩やかなゲージです。初心者向け",
         "曲終了時にゲージの残りが80％以上あればクリアになります。"},
    };
    for (const Case& c : cases) {
        SetUp();
        RunLeavingAt(Taps(100, KeyC, c.presses) + 100);
        EXPECT_EQ(state_->gaugeType, c.gaugeType) << c.presses << " presses";
        EXPECT_EQ(LastTextAt(120, 150), c.line1) << c.presses << " presses";
        EXPECT_EQ(LastTextAt(120, 170), c.line2) << c.presses << " presses";
    }
}

TEST_F(MusicSelectTest, CursorWrapsBothWaysAndShiftCtrlTogetherCancel) {
    struct Case {
        int songs;
        int start;
        int shifts;
        int ctrls;
        bool together;  // one press of each in the same pass
        int expected;
    };
    // Shift adds one and Ctrl subtracts one, both wrapping on the song count. For example 2 plus 1
    // of 3 gives 0, and 0 minus 1 gives 2. With no songs the cursor stays 0, and one Shift with
    // one Ctrl in the same pass leaves it where it was.
    const Case cases[] = {
        {3, 0, 1, 0, false, 1}, {3, 2, 1, 0, false, 0}, {3, 0, 0, 1, false, 2},
        {3, 1, 0, 1, false, 0}, {3, 0, 3, 0, false, 0}, {0, 0, 1, 0, false, 0},
        {0, 0, 0, 1, false, 0}, {3, 0, 1, 1, true, 0},  {3, 1, 1, 1, true, 1},
        {3, 2, 1, 1, true, 2},  {1, 0, 1, 1, true, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SetSongs(c.songs);
        state_->selected = c.start;
        int at = 100;
        // Both keys go down at the same moment, so they land in one pass.
        if (c.together) {
            ScriptTapKey(at, KeyLeftShift, 30);
            ScriptTapKey(at, KeyLeftControl, 30);
            at += 100;
        } else {
            at = Taps(at, KeyLeftShift, c.shifts);
            at = Taps(at, KeyLeftControl, c.ctrls);
        }
        RunLeavingAt(at + 100);
        EXPECT_EQ(state_->selected, c.expected)
            << c.songs << " songs from " << c.start << ": " << c.shifts << " Shift, " << c.ctrls
            << " Ctrl" << (c.together ? " together" : "");
        // The chosen song always follows the cursor's final slot.
        EXPECT_EQ(state_->chosenFolder, state_->musicEntries[c.expected].folder);
    }
}

TEST_F(MusicSelectTest, KeysOfOnePassActInTheTablesOrder) {
    // Each row presses its keys in one pass; the bounds show the order: Z then
    // S at 10.0 gives 9.9, S then Z would give 10.0.
    struct Case {
        const char* name;
        std::vector<int> keys;
        double highSpeed;
        int laneCover;
        double expectedHighSpeed;
        int expectedLaneCover;
        int expectedSelected;
        int expectedGauge;
    };
    // In the last row every key acts before V leaves. Z raises 1.3 to 1.4, X raises -320 to -310,
    // Shift moves to 1 and C picks NORMAL.
    const Case cases[] = {
        {"Z before S at the top", {KeyS, KeyZ}, 10.0, -320, 9.9, -320, 0, Easy},
        {"Z before S at the bottom", {KeyS, KeyZ}, 0.1, -320, 0.1, -320, 0, Easy},
        {"X before D when open", {KeyD, KeyX}, 1.3, 0, 1.3, -10, 0, Easy},
        {"X before D when closed", {KeyD, KeyX}, 1.3, -320, 1.3, -320, 0, Easy},
        {"V after every other key",
         {KeyV, KeyC, KeyX, KeyZ, KeyLeftShift},
         1.3,
         -320,
         1.3 + 0.1,
         -310,
         1,
         Normal},
    };
    for (const Case& c : cases) {
        SetUp();
        state_->highSpeed = c.highSpeed;
        state_->laneCover = c.laneCover;
        // Every key goes down at 100 ms, so all of them fall into the same pass.
        for (int key : c.keys) ScriptTapKey(100, key, 30);
        const bool leaves = std::find(c.keys.begin(), c.keys.end(), KeyV) != c.keys.end();
        if (leaves)
            state_->RunMusicSelect();
        else
            RunLeavingAt(300);
        EXPECT_EQ(state_->highSpeed, c.expectedHighSpeed) << c.name;
        EXPECT_EQ(state_->laneCover, c.expectedLaneCover) << c.name;
        EXPECT_EQ(state_->selected, c.expectedSelected) << c.name;
        EXPECT_EQ(state_->gaugeType, c.expectedGauge) << c.name;
        if (leaves) {
            // A time under 200 ms shows the screen left in the pass where V went down, not later.
            EXPECT_LT(ScriptMillis(), 200) << c.name << ": left in the pass of the keys";
        }
    }
}

// With F5 and V in one pass the screen leaves before the hidden face is ever drawn.
TEST_F(MusicSelectTest, VWinsOverF5InTheSamePass) {
    ScriptTapKey(100, KeyF5, 30);
    RunLeavingAt(100);
    EXPECT_FALSE(WasDrawn(kHiddenHeader));
    EXPECT_EQ(state_->chosenFolder, "song0/");
    EXPECT_LT(ScriptMillis(), 200);
}

TEST_F(MusicSelectTest, HeldKeyActsOnceAndCountsAtOpening) {
    // Held from before the screen opened: one press in the first pass only.
    ScriptKeyAt(0, KeyZ, true);
    ScriptKeyAt(2000, KeyZ, false);
    RunLeavingAt(2100);
    // Held for two seconds, Z still raises the speed by only one step.
    EXPECT_EQ(state_->highSpeed, 1.3 + 0.1);
    // Each pass draws before its keys act: the raise shows from the second.
    const auto passes = TextsByPass();
    ASSERT_GE(passes.size(), 2u);
    // Entry 3 of a pass is the HIGHSPEED line, going by the order checked in the first test.
    EXPECT_EQ(passes[0][3].text, "HIGHSPEED: 1.3");
    EXPECT_EQ(passes[1][3].text, "HIGHSPEED: 1.4");

    // V still down when the screen opens again starts the song at once.
    ScriptAdvanceMillis(100);
    ScriptSetKey(KeyV, true);
    const int opened = ScriptMillis();
    state_->RunMusicSelect();
    // V stays down with no release, yet the screen returns within 32 ms of script time.
    EXPECT_LE(ScriptMillis(), opened + 2 * 16);
}

// F5 at 100 ms opens the hidden face. There, Z, X and C flip lane lines, lasers and DJ AUTO, whose
// drawn values start at 1, 1 and 0. The second F5 returns to the normal face, and only the V at
// leaveAt ends the screen.
TEST_F(MusicSelectTest, HiddenScreenSwitchesOptionsAndIgnoresOtherKeys) {
    state_->selected = 1;
    ScriptTapKey(100, KeyF5, 30);
    // Dead keys on the hidden face: no start, no cursor, no hi-speed or cover.
    int at = 200;
    for (int code : {KeyV, KeyLeftShift, KeyLeftControl, KeyS, KeyD}) {
        ScriptTapKey(at, code, 30);
        at += 100;
    }
    at = Taps(at, KeyZ, 1);
    at = Taps(at, KeyX, 1);
    at = Taps(at, KeyC, 1);
    ScriptTapKey(at, KeyF5, 30);
    const int leaveAt = at + 200;
    RunLeavingAt(leaveAt);

    // Reaching leaveAt shows that the V tapped on the hidden face did not end the screen.
    EXPECT_GE(ScriptMillis(), leaveAt);
    EXPECT_FALSE(state_->laneLines);
    EXPECT_FALSE(state_->lasers);
    EXPECT_TRUE(state_->djAuto);
    EXPECT_EQ(state_->selected, 1);
    EXPECT_EQ(state_->highSpeed, 1.3);
    EXPECT_EQ(state_->laneCover, -320);
    EXPECT_EQ(state_->gaugeType, Easy);
    EXPECT_EQ(state_->chosenFolder, "song1/");

    EXPECT_TRUE(WasDrawn(kHiddenHeader));
    EXPECT_NE(std::string(kHiddenHeader).find("ON\x81\x40\x81\x40"), std::string::npos);
    for (const char* text :
         {"レーンの線を描画する Zキーで変更 1", "レーンの線を描画する Zキーで変更 0",
          "レーザーを描画する   Xキーで変更 1", "レーザーを描画する   Xキーで変更 0",
          "DJ AUTOを召喚する    Cキーで変更 0", "DJ AUTOを召喚する    Cキーで変更 1"}) {
        EXPECT_TRUE(WasDrawn(text)) << text;
    }

    // The hidden face draws only its four texts, and the normal face comes
    // back after the second F5.
    const auto passes = TextsByPass();
    bool sawHidden = false;
    for (const auto& pass : passes) {
        // A hidden pass is recognised by its header. It holds exactly that header and the three
        // option lines at y 130, 150 and 170.
        if (!pass.empty() && pass[0].text == kHiddenHeader) {
            sawHidden = true;
            ASSERT_EQ(pass.size(), 4u);
            EXPECT_EQ(pass[1].y, 130);
            EXPECT_EQ(pass[2].y, 150);
            EXPECT_EQ(pass[3].y, 170);
        }
    }
    EXPECT_TRUE(sawHidden);
    // The header counts from one, so slot 1 shows as "2 / 3".
    EXPECT_EQ(LastTextAt(10, 10), "MusicSelect: 2 / 3");
}

TEST_F(MusicSelectTest, TextsFromTheListAreDrawnUnchanged) {
    state_->musicEntries[0].title = "100% %d %s";
    state_->musicEntries[0].difficulty = "LV%d 50%";
    // Percent signs in the title and difficulty are drawn exactly as written.
    RunLeavingAt(100);
    EXPECT_EQ(LastTextAt(10, 28), "100% %d %s");
    EXPECT_EQ(LastTextAt(10, 60), "Difficulty: LV%d 50%");
}

TEST_F(MusicSelectTest, CursorBeyondAShortenedListComesBackToItsEnd) {
    struct Case {
        int songs;
        int selected;
        int expected;
        const char* header;
    };
    // A cursor past the end comes back to the last slot, or to 0 when the list is empty. The
    // header then shows "1 / 0".
    const Case cases[] = {
        {2, 5, 1, "MusicSelect: 2 / 2"},
        {0, 3, 0, "MusicSelect: 1 / 0"},
        {3, 2, 2, "MusicSelect: 3 / 3"},
    };
    for (const Case& c : cases) {
        SetUp();
        SetSongs(3);
        // SetSongs(3) runs first so that slot 0 holds a song, giving chosenFolder something to
        // copy even when the count is 0.
        SetSongs(c.songs);
        state_->selected = c.selected;
        RunLeavingAt(100);
        EXPECT_EQ(state_->selected, c.expected);
        EXPECT_EQ(TextsByPass()[0][0].text, c.header);
        EXPECT_EQ(state_->chosenFolder, state_->musicEntries[c.expected].folder);
    }
}

TEST_F(MusicSelectTest, ClosedWindowEndsTheScreenCopyingTheSong) {
    // Already closed: nothing is drawn, the song is still copied.
    ScriptCloseWindow();
    state_->selected = 2;
    // A window that is already closed makes the screen return 0 at once, yet the cursor's song is
    // still copied and the font is still freed.
    EXPECT_EQ(state_->RunMusicSelect(), 0);
    EXPECT_TRUE(ScriptDrawnTexts().empty());
    EXPECT_EQ(state_->chosenFolder, "song2/");
    EXPECT_EQ(state_->chosenChartFile, "chart2.bme");
    EXPECT_EQ(ScriptLiveFonts(), 0);

    // Closed while the screen runs, on either face.
    for (bool hidden : {false, true}) {
        SetUp();
        // Shift at 100 moves the cursor to slot 1. The hidden case adds F5 at 300, and closing at
        // 500 ends the screen before 600 on either face.
        Taps(100, KeyLeftShift, 1);
        if (hidden) ScriptTapKey(300, KeyF5, 30);
        ScriptCloseWindowAt(500);
        EXPECT_EQ(state_->RunMusicSelect(), 0);
        EXPECT_EQ(state_->chosenFolder, "song1/");
        EXPECT_EQ(ScriptLiveFonts(), 0);
        EXPECT_LT(ScriptMillis(), 600);
    }
}

}  // namespace
