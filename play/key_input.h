// key_input.h -- the keyboard and joypad 1 as one table of keys with hold
// counters, refreshed once per pass of a screen's loop.
#pragma once

#include <cstdint>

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
