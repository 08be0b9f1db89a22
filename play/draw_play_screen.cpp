// draw_play_screen.cpp -- draws one frame of the play screen and counts the
// lane LEDs and hit effects on by one frame.
#include "chart/double_to_int.h"
#include "platform/kit.h"
#include "play/play.h"
#include "play/text_colors.h"

namespace {
// The lasers stand at fixed places; they do not follow the note widths.
constexpr int kLaserX[kLaneCount] = {42, 93, 121, 145, 173, 197, 225, 249};

// The current event and its index are in range (chart_data.h); the checks
// are defence.
void DrawBackground(const ChartData& chart, const PlayState& state) {
    if (state.bgaIndex < 0 || state.bgaIndex >= kMaxBgaEvents) return;
    const int bmp = chart.bgaEvents[state.bgaIndex].bmp;
    if (bmp < 0 || bmp >= kIndexCount) return;
    KitDrawImageStretched(277, 74, 607, 397, chart.bmpHandles[bmp], 0);
}

void DrawLasers(const PlayState& state) {
    const int32_t* hold = state.keyInput.holdFrames;
    // The turntable laser flashes for the first eight frames of a press of
    // either turntable key; a key laser stays while its key is held.
    const bool shift = hold[KeyLeftShift] >= 1 && hold[KeyLeftShift] <= 8;
    const bool ctrl = hold[KeyLeftControl] >= 1 && hold[KeyLeftControl] <= 8;
    if (shift || ctrl) KitDrawImage(kLaserX[0], 0, state.scratchLaserImage, 1);
    for (int lane = 1; lane < kLaneCount; lane++) {
        if (hold[kLaneKeys[lane]] <= 0) continue;
        const int image = lane % 2 == 1 ? state.whiteLaserImage : state.blueLaserImage;
        KitDrawImage(kLaserX[lane], 0, image, 1);
    }
}

// Each lane's effect lies over its own LED and under the LEDs of the lanes
// after it, so the blend mode is switched around every lane's effect.
void DrawLedsAndEffects(PlayState& state) {
    for (int lane = 0; lane < kLaneCount; lane++) {
        if (state.ledTimer[lane] < kLedFrames && lane != 0) {
            if (lane % 2 == 1) {
                KitDrawImage(96 + 52 * (lane / 2), 330, state.whiteLedImage, 1);
            } else {
                KitDrawImage(70 + 52 * (lane / 2), 326, state.blueLedImage, 1);
            }
        }
        KitSetBlendMode(KitBlendAdd, 255);
        const int frame = state.effectFrame[lane];
        if (frame >= 0 && frame < kEffectFrameCount) {
            const int x = lane == 0 ? -13 : 26 * lane;
            KitDrawImage(x, 240, state.effectImages[frame], 0);
        }
        KitSetBlendMode(KitBlendNone, 0);
        // The counters stop once nothing is drawn any more, so they never
        // wrap in a long play.
        if (state.ledTimer[lane] < kLedFrames) state.ledTimer[lane]++;
        if (state.effectFrame[lane] < kEffectFrameCount) state.effectFrame[lane]++;
    }
}
}  // namespace

void DrawPlayScreen(ChartData& chart, PlayState& state, GaugeState& gauge) {
    DrawBackground(chart, state);
    KitDrawImage(0, 0, state.frameImage, 1);
    if (state.laneLines) KitDrawImage(42, 0, state.laneImage, 0);
    if (state.lasers) DrawLasers(state);
    KitDrawImage(42, 319, state.barImage, 1);
    gauge.DrawGauge();
    chart.DrawNotes();
    DrawLedsAndEffects(state);
    KitDrawText(340, 10, playTextColor, "%s", chart.title);
    KitDrawText(305, 453, playTextColor, "%d", chart.bpmShown);
    gauge.DrawJudge();
    KitDrawImage(42, state.laneCoverY, state.laneCoverImage, 1);
    KitDrawText(500, 40, playTextColor, "%d", TruncateSaturateNanToZero(chart.scrollPos));
    if (state.eofReached) KitDrawText(100, 150, playTextColor, "[EOF] press ESC key");
    KitDrawText(295, 360, KitColor(255, 255, 255), "%d", TruncateSaturateNanToZero(gauge.gauge));
}
