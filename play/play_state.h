// play_state.h -- the state that the steps of one play's frames share.
#pragma once

#include "play/key_input.h"

struct PlayState {
    KeyInput keyInput;
    bool laneLines = true;
    bool lasers = true;
    bool djAuto = false;
    int laneCoverY = -320;
    bool eofReached = false;
    int passedNotes = 0;
    int bgmIndex = 0;
    int bgaIndex = -1;
    int bpmIndex = 0;
    int frameBaseMillis = 0;
    int frameCount = 0;
    int passIndex[8] = {};
    int judgeIndex[8] = {};
    int ledTimer[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    int effectFrame[8] = {16, 16, 16, 16, 16, 16, 16, 16};
    int effectImages[16] = {};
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
