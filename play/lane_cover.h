// lane_cover.h -- the lane cover's top edge, as the selection screen sets it
// and the play moves it: -320 leaves the lanes open, 0 covers them down to
// the middle, in steps of 10 pixels.
#pragma once

constexpr int kLaneCoverOpen = -320;
constexpr int kLaneCoverClosed = 0;
constexpr int kLaneCoverStep = 10;
