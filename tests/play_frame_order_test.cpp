// play_frame_order_test.cpp -- a whole play through PlayChart, frame by frame
// as the player meets it: what each presented frame showed and what sounded
// after it. A frame is drawn and presented before it is judged, so a
// judgement, a background sound or a tempo change shows and sounds from the
// frame after the one that drew its object on the line.
#include <algorithm>
#include <string>

#include "play_fixture.h"

namespace {

// One frame of the play.
struct ShownFrame {
    int scroll = 0;                 // the scroll position the frame drew
    std::vector<ScriptCall> shown;  // what the back buffer held when presented
    std::vector<int> soundsAfter;   // sounds started after it, before the next
};

class PlayFrameOrderTest : public PlayKitTest {
protected:
    static bool IsDraw(const ScriptCall& call) {
        return call.op == ScriptOp::DrawImage || call.op == ScriptOp::DrawImageStretched ||
               call.op == ScriptOp::DrawText || call.op == ScriptOp::DrawTextWithFont;
    }

    // Cuts the record at every KitPresent. The play's frames are the
    // presents whose own calls drew the frame image; what each showed is
    // every draw since the last clear before its present.
    static std::vector<ShownFrame> PlayFrames() {
        const int frameImage = HandleLoadedFrom(ScriptOp::LoadImage, "files/pic/frame.png");
        const std::vector<ScriptCall>& calls = ScriptCalls();
        std::vector<ShownFrame> frames;
        size_t segmentStart = 0, lastClear = 0;
        bool previousWasPlayFrame = false;
        for (size_t i = 0; i < calls.size(); i++) {
            const ScriptCall& call = calls[i];
            if (call.op == ScriptOp::Clear) lastClear = i + 1;
            if (call.op == ScriptOp::PlaySound && previousWasPlayFrame) {
                frames.back().soundsAfter.push_back(call.handle);
            }
            if (call.op != ScriptOp::Present) continue;

            bool playFrame = false;
            ShownFrame frame;
            for (size_t k = segmentStart; k < i; k++) {
                const ScriptCall& own = calls[k];
                if (own.op == ScriptOp::DrawImage && own.handle == frameImage) playFrame = true;
                if (own.op == ScriptOp::DrawText && own.x == 500 && own.y == 40) {
                    frame.scroll = std::stoi(own.text);
                }
            }
            if (playFrame) {
                for (size_t k = lastClear; k < i; k++) {
                    if (IsDraw(calls[k])) frame.shown.push_back(calls[k]);
                }
                frames.push_back(frame);
            }
            previousWasPlayFrame = playFrame;
            segmentStart = i + 1;
        }
        return frames;
    }

    static bool ShowsImage(const ShownFrame& frame, int handle, int x, int y) {
        return std::any_of(frame.shown.begin(), frame.shown.end(), [&](const ScriptCall& c) {
            return c.op == ScriptOp::DrawImage && c.handle == handle && c.x == x && c.y == y;
        });
    }

    // The text drawn at x, y, or "" when none was.
    static std::string TextAt(const ShownFrame& frame, int x, int y) {
        for (const ScriptCall& c : frame.shown) {
            if ((c.op == ScriptOp::DrawText || c.op == ScriptOp::DrawTextWithFont) && c.x == x &&
                c.y == y) {
                return c.text;
            }
        }
        return "";
    }

    // The hit-effect cell drawn at lane 1's place, or 0 when none was.
    static int EffectOfLaneOne(const ShownFrame& frame) {
        for (const ScriptCall& c : frame.shown) {
            if (c.op == ScriptOp::DrawImage && c.x == 26 && c.y == 240) return c.handle;
        }
        return 0;
    }
};

// song/frames.bms at #BPM 240 and hi-speed 1.0 scrolls 5 pixels a frame from
// 315, so frame i (from 0) draws the scroll position 315 + 5i. Its objects:
// - the background image at 0: current in frame 0, before that frame's draw;
// - a lane 1 note at 300: on the line in frame 60 (drawn at y 315 + 2);
//   DJ AUTO strikes it after frame 60 is shown, so its key sound follows
//   frame 60 and its LED (two frames), hit effect (sixteen) and "KOOL 1"
//   show from frame 61;
// - a background sound at 300: due once strictly past the line, in frame 61;
// - a tempo of 120 (hex 78) at 600: strictly past the line in frame 121
//   (scroll 920), which still shows 240; the scroll then moves by 2.5, and
//   frame 122 shows 120 at scroll 922.
TEST_F(PlayFrameOrderTest, EachFrameIsShownBeforeItsJudgementAndEventsAct) {
    ScriptMouseAt(200, true);  // leaves the summary screen
    ScriptMouseAt(250, false);
    ScriptTapKey(5000, KeyEscape);
    ScriptTapKey(8000, KeyV);
    EXPECT_EQ(PlayChart(-320, Easy, true, true, true, "song/", "frames.bms", 1.0), 0);

    const int frameImage = HandleLoadedFrom(ScriptOp::LoadImage, "files/pic/frame.png");
    const int noteImage = HandleLoadedFrom(ScriptOp::LoadImage, "files/pic/white.png");
    const int ledImage = HandleLoadedFrom(ScriptOp::LoadImage, "files/pic/white_led.png");
    const int back = HandleLoadedFrom(ScriptOp::LoadImage, "song/back.png");
    const int kick = HandleLoadedFrom(ScriptOp::LoadSound, "kick.wav");
    const int bgm = HandleLoadedFrom(ScriptOp::LoadSound, "bgm.wav");
    int firstEffect = 0;
    for (const ScriptCall& call : ScriptCallsOf(ScriptOp::LoadImageGrid)) {
        if (call.a == 16) firstEffect = call.handle;
    }
    ASSERT_GT(frameImage, 0);
    ASSERT_GT(back, 0);
    ASSERT_GT(firstEffect, 0);

    const std::vector<ShownFrame> frames = PlayFrames();
    ASSERT_GT(frames.size(), 130u);

    for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const ShownFrame& frame = frames[i];
        // Every frame shows the whole screen it drew, not a cleared one.
        EXPECT_TRUE(ShowsImage(frame, frameImage, 0, 0));
        EXPECT_EQ(TextAt(frame, 500, 40), std::to_string(frame.scroll));
        if (i <= 122) {
            EXPECT_EQ(frame.scroll, i <= 121 ? 315 + 5 * static_cast<int>(i) : 922);
            EXPECT_EQ(TextAt(frame, 305, 453), i <= 121 ? "240" : "120");
        }

        const bool ledLit = i == 61 || i == 62;
        EXPECT_EQ(ShowsImage(frame, ledImage, 96, 330), ledLit);
        const bool effectOn = i >= 61 && i < 61 + 16;
        EXPECT_EQ(EffectOfLaneOne(frame) != 0, effectOn);
        EXPECT_EQ(TextAt(frame, 130, 250), i >= 61 ? "KOOL" : "");
        EXPECT_EQ(TextAt(frame, 190, 250), i >= 61 ? "1" : "");

        std::vector<int> expectedSounds;
        if (i == 60) expectedSounds = {kick};
        if (i == 61) expectedSounds = {bgm};
        EXPECT_EQ(frame.soundsAfter, expectedSounds);
    }

    EXPECT_TRUE(std::any_of(frames[0].shown.begin(), frames[0].shown.end(),
                            [&](const ScriptCall& c) {
                                return c.op == ScriptOp::DrawImageStretched && c.handle == back;
                            }))
        << "the background image at 0 shows in the first frame";
    EXPECT_TRUE(ShowsImage(frames[60], noteImage, 93, 317)) << "the note on the line";
    EXPECT_EQ(EffectOfLaneOne(frames[61]), firstEffect) << "the effect starts at its first cell";
}

}  // namespace
