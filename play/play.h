// play.h -- the play of one chart, from reading the chart file to the result
// screen, and the steps of its frames.
#pragma once

#include <string>

#include "chart/chart_data.h"
#include "play/gauge_state.h"
#include "play/play_state.h"

// Plays the chart folder + chartFile with the selection screen's options.
// Returns -1 when loading failed or the result screen was left with Escape,
// else 0.
int PlayChart(int laneCover, int gaugeType, bool laneLines, bool lasers, bool djAuto,
              std::string folder, std::string chartFile, double highSpeed);

// Loads the play's nine skin images and sixteen hit-effect frames into state,
// from files/pic of the working folder; a file that fails leaves -1.
void LoadPlaySkin(PlayState& state);

// Releases the images that LoadPlaySkin loaded.
void ReleasePlaySkin(const PlayState& state);

// Frame steps, in the order the frame loop runs them.

// The next background image becomes current once reached; its movie starts.
void AdvanceBga(ChartData& chart, PlayState& state);

// Draws the whole play screen; advances the LED timers and effect frames.
void DrawPlayScreen(ChartData& chart, PlayState& state, GaugeState& gauge);

// Holds the frame until its time in the 60-frame pacing window.
void PaceFrame(PlayState& state);

// Passing notes, DJ AUTO or the player's strikes, and missed notes, lane by
// lane.
void JudgeLanes(ChartData& chart, PlayState& state, GaugeState& gauge);

// Starts the due group of background sounds.
void StartBgmGroup(ChartData& chart, PlayState& state);

// Applies a due tempo change.
void ApplyTempoEvent(ChartData& chart, PlayState& state);

// Up and Down move the lane cover.
void MoveLaneCover(PlayState& state);

// The chart scrolls by one frame.
void AdvanceScroll(ChartData& chart);

// Notices the end of the chart.
void UpdateEndOfChart(const ChartData& chart, PlayState& state);

// Stops the recent key sounds and background sounds (Escape, dead gauge).
void StopPlaySounds(const ChartData& chart, const PlayState& state);

// The result screen. Returns -1 when left with Escape, else 0.
int ShowResult(const ChartData& chart, const PlayState& state, const GaugeState& gauge);
