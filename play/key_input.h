// key_input.h -- the keyboard and joypad 1 as one table of keys with hold
// counters, refreshed once per pass of a screen's loop.
#pragma once

#include <cstdint>

#include "chart/chart_data.h"
#include "platform/kit.h"

// The key of each lane, turntable first; lane 0 also answers to left Ctrl.
// The seven keys zig-zag over two rows: Z X C V below, S D F above.
constexpr int kLaneKeys[kLaneCount] = {KeyLeftShift, KeyZ, KeyS, KeyX, KeyD, KeyC, KeyF, KeyV};

struct KeyInput {
    // 1 while the key (or the joypad input mapped onto it) is down.
    char keyHeld[256] = {};
    // 0 up; 1 went down at the last poll; n held for the last n polls.
    int32_t holdFrames[256] = {};
};

// Refreshes every key state and counter from the keyboard and joypad 1.
// Returns 0.
int PollInput(KeyInput& input);

// 1 when the lane's key (lane 0: left Shift or left Ctrl) went down at the
// last poll, else 0.
int IsLanePressed(const KeyInput& input, int lane);
