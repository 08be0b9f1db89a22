// pace_frame.cpp -- holds each frame of the play until its time in a window of
// 60 frames, so that the play runs at 60 frames per second.
#include "platform/kit.h"
#include "play/play.h"

namespace {
constexpr int kFramesPerWindow = 60;
constexpr int kFrameMillis = 1000 / kFramesPerWindow;
}  // namespace

void PaceFrame(PlayState& state) {
    if (state.frameCount == 0) {
        state.frameBaseMillis = KitMillis();
    } else if (state.frameCount >= kFramesPerWindow) {
        state.frameBaseMillis = KitMillis();
        state.frameCount = 0;
    }
    state.frameCount++;
    const int target = state.frameCount * 1000 / kFramesPerWindow;
    // Elapsed time in modular arithmetic, so that a clock wrapping around
    // within the window still gives the true small difference.
    const int elapsed = static_cast<int>(static_cast<unsigned>(KitMillis()) -
                                         static_cast<unsigned>(state.frameBaseMillis));
    int wait = target - elapsed;
    // A clock that went backwards gives a negative elapsed time; it must never
    // become a long sleep, so such a frame waits one frame's time at most.
    if (elapsed < 0 && wait > kFrameMillis) wait = kFrameMillis;
    if (wait > 0) Sleep(static_cast<unsigned>(wait));
}
