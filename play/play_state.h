// play_state.h -- the state that the steps of one play's frames share.
#pragma once

#include "chart/chart_data.h"
#include "play/key_input.h"
#include "play/lane_cover.h"

// Frames a lane's LED stays lit after a note passes the line.
constexpr int kLedFrames = 2;
// Frames of the hit effect, cut from one skin image.
constexpr int kEffectFrameCount = 16;

struct PlayState {
    KeyInput keyInput;
    bool laneLines = true;
    bool lasers = true;
    bool djAuto = false;
    int laneCoverY = kLaneCoverOpen;
    bool eofReached = false;
    int passedNotes = 0;
    int bgmIndex = 0;
    int bgaIndex = -1;
    int bpmIndex = 0;
    int frameBaseMillis = 0;
    int frameCount = 0;
    int passIndex[kLaneCount] = {};
    int judgeIndex[kLaneCount] = {};
    // Nothing lit at the start: every timer stands at its end.
    int ledTimer[kLaneCount] = {kLedFrames, kLedFrames, kLedFrames, kLedFrames,
                                kLedFrames, kLedFrames, kLedFrames, kLedFrames};
    int effectFrame[kLaneCount] = {kEffectFrameCount, kEffectFrameCount, kEffectFrameCount,
                                   kEffectFrameCount, kEffectFrameCount, kEffectFrameCount,
                                   kEffectFrameCount, kEffectFrameCount};
    int effectImages[kEffectFrameCount] = {};
    int laneCoverImage = 0;
    int frameImage = 0;
    int whiteLedImage = 0;
    int blueLedImage = 0;
    int laneImage = 0;
    int scratchLaserImage = 0;
    int blueLaserImage = 0;
    int whiteLaserImage = 0;
    int barImage = 0;
};
