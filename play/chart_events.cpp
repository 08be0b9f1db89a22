// chart_events.cpp -- the per-frame chart steps: background images, background
// sounds, tempo changes, the lane-cover keys, the scroll and the end of the
// chart.
#include "chart/double_to_int.h"
#include "platform/kit.h"
#include "play/judgement_line.h"
#include "play/lane_cover.h"
#include "play/play.h"

namespace {
// Defence: the reader stores only indices in range (chart_data.h).
bool IsIndex(int index) { return index >= 0 && index < kIndexCount; }
}  // namespace

void AdvanceBga(ChartData& chart, PlayState& state) {
    const int next = state.bgaIndex + 1;
    // The count never exceeds the table (chart_data.h); its end is defence.
    if (next >= chart.bgaCount || next >= kMaxBgaEvents) return;
    if (DistancePastLine(chart, chart.bgaEvents[next].pos) < 0) return;
    state.bgaIndex = next;
    const int bmp = chart.bgaEvents[next].bmp;
    if (IsIndex(bmp)) KitPlayMovieImage(chart.bmpHandles[bmp], 1, 0);
}

void StartBgmGroup(ChartData& chart, PlayState& state) {
    // The count never exceeds the table (chart_data.h); the bound is defence.
    const int count = chart.bgmCount < kMaxBgmEvents ? chart.bgmCount : kMaxBgmEvents;
    if (state.bgmIndex < 0 || state.bgmIndex >= count) return;
    if (!(DistancePastLine(chart, chart.bgmEvents[state.bgmIndex].pos) > 0)) return;
    // The events that share the first one's position start with it, in this
    // one frame.
    do {
        const int wav = chart.bgmEvents[state.bgmIndex].wav;
        if (IsIndex(wav)) KitPlaySound(chart.wavHandles[wav], 1, 1);
        state.bgmIndex++;
    } while (state.bgmIndex < count &&
             chart.bgmEvents[state.bgmIndex].pos == chart.bgmEvents[state.bgmIndex - 1].pos &&
             chart.bgmEvents[state.bgmIndex].wav != 0);
}

void ApplyTempoEvent(ChartData& chart, PlayState& state) {
    // A full tempo table has no zero after it: the walk stops at its end.
    if (state.bpmIndex < 0 || state.bpmIndex >= kMaxBpmEvents) return;
    const BpmEvent& event = chart.bpmEvents[state.bpmIndex];
    // A tempo of 0 ends the list: neither it nor anything after it applies.
    if (event.bpm == 0.0) return;
    if (!(DistancePastLine(chart, event.pos) > 0)) return;
    chart.bpmShown = TruncateSaturateNanToZero(event.bpm);
    state.bpmIndex++;
    chart.scrollSpeed = ScrollSpeedAtTempo(chart, event.bpm);
}

void MoveLaneCover(PlayState& state) {
    if (state.keyInput.holdFrames[KeyUp] == 1) state.laneCoverY -= kLaneCoverStep;
    if (state.keyInput.holdFrames[KeyDown] == 1) state.laneCoverY += kLaneCoverStep;
}

void AdvanceScroll(ChartData& chart) { chart.scrollPos += chart.scrollSpeed; }

void UpdateEndOfChart(const ChartData& chart, PlayState& state) {
    if (state.bgmIndex == chart.bgmCount && state.passedNotes == chart.totalNotes) {
        state.eofReached = true;
    }
}
