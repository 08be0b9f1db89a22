// judge_lanes.cpp -- each frame, per lane: the note passing the judgement
// line, DJ AUTO or the player's strike with its key sound, and the miss.
#include <cmath>

#include "platform/kit.h"
#include "play/judgement_line.h"
#include "play/play.h"

namespace {

// Window half-widths in frames of scroll, KOOL to POOR.
constexpr double kWindowFrames[5] = {2.0, 5.0, 11.0, 13.0, 14.0};

// A note too late by more than this many frames of scroll is missed.
constexpr double kMissFrames = 12.0;

// Row k of the lane holds a note while k is below the lane's count (which
// never exceeds the table, chart_data.h: its end is defence). The position
// is not looked at: a note in the chart's very first pair sits at 0 and is
// played like any other, rather than blocking its lane for good.
bool HasNote(const ChartData& chart, int lane, int k) {
    return k >= 0 && k < chart.laneNoteCount[lane] && k < kMaxNotesPerLane;
}

// How far the scroll has carried the note past the line; negative while early.
double Distance(const ChartData& chart, int lane, int k) {
    return DistancePastLine(chart, static_cast<double>(chart.noteRows[k].lanePos[lane]));
}

// The distance cut toward zero to whole pixels. Kept as a double so that
// a far-off note cannot overflow an int.
double WholeDistance(const ChartData& chart, int lane, int k) {
    return std::trunc(Distance(chart, lane, k));
}

// Plays the key sound of row k; past the lane's last note that row reads as
// index 00, and past a full lane's table it is index 00 too. An index outside
// the #WAV table (defence, chart_data.h) plays nothing.
void PlayKeySound(const ChartData& chart, int lane, int k) {
    const int index = (k >= 0 && k < kMaxNotesPerLane) ? chart.keysound[k][lane] : 0;
    if (index < 0 || index >= kIndexCount) return;
    KitPlaySound(chart.wavHandles[index], 1, 1);
}

// The judgement of a strike at whole distance d, or None outside every window.
int StrikeJudge(double d, double v) {
    for (int j = Kool; j <= Poor; ++j) {
        const double bound = kWindowFrames[j] * v;
        if (-bound <= d && d <= bound) return j;
    }
    return None;
}

void PassNote(const ChartData& chart, PlayState& state, int lane) {
    const int k = state.passIndex[lane];
    if (!HasNote(chart, lane, k) || Distance(chart, lane, k) < 0.0) return;
    if (lane != 0) state.ledTimer[lane] = 0;  // the turntable has no LED
    ++state.passedNotes;
    ++state.passIndex[lane];
}

void AutoPlay(const ChartData& chart, PlayState& state, GaugeState& gauge, int lane) {
    const int k = state.judgeIndex[lane];
    if (!HasNote(chart, lane, k) || Distance(chart, lane, k) < 0.0) return;
    gauge.ApplyJudge(Kool);
    PlayKeySound(chart, lane, k);
    ++state.judgeIndex[lane];
    state.effectFrame[lane] = 0;
}

void Strike(const ChartData& chart, PlayState& state, GaugeState& gauge, int lane, double v) {
    if (IsLanePressed(state.keyInput, lane) != 1) return;
    const int k = state.judgeIndex[lane];
    PlayKeySound(chart, lane, k);  // every press sounds, judged or not
    if (!HasNote(chart, lane, k)) return;

    const int judge = StrikeJudge(WholeDistance(chart, lane, k), v);
    if (judge == None) return;
    gauge.ApplyJudge(judge);
    if (judge <= Good) state.effectFrame[lane] = 0;
    ++state.judgeIndex[lane];
}

void Miss(const ChartData& chart, PlayState& state, GaugeState& gauge, int lane, double v) {
    const int k = state.judgeIndex[lane];
    if (!HasNote(chart, lane, k) || WholeDistance(chart, lane, k) <= kMissFrames * v) return;
    gauge.ApplyJudge(Poor);
    ++state.judgeIndex[lane];
}

}  // namespace

void JudgeLanes(ChartData& chart, PlayState& state, GaugeState& gauge) {
    const double v = chart.scrollSpeed;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        PassNote(chart, state, lane);
        if (state.djAuto) {
            AutoPlay(chart, state, gauge, lane);
        } else {
            Strike(chart, state, gauge, lane, v);
        }
        Miss(chart, state, gauge, lane, v);
    }
}
