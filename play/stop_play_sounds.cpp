// stop_play_sounds.cpp -- stops the key sounds and background sounds started
// last, when Escape or a dead gauge ends the play.
#include "platform/kit.h"
#include "play/play.h"

namespace {
// The rows and BGM events looked back over, the current one included.
constexpr int kStopDepth = 40;

// Defence: the reader stores only indices in range (chart_data.h).
void StopSlot(const ChartData& chart, int wav) {
    if (wav < 0 || wav >= kIndexCount) return;
    KitStopSound(chart.wavHandles[wav]);
}
}  // namespace

void StopPlaySounds(const ChartData& chart, const PlayState& state) {
    for (int lane = 0; lane < kLaneCount; lane++) {
        for (int k = 0; k < kStopDepth; k++) {
            const int row = state.judgeIndex[lane] - k;
            // A lane that fills every row ends with its index one past the
            // table; that slot holds no note.
            if (row < 0 || row >= kMaxNotesPerLane) continue;
            StopSlot(chart, chart.keysound[row][lane]);
        }
    }
    for (int k = 0; k < kStopDepth; k++) {
        const int event = state.bgmIndex - k;
        // After a full table's last event the index stands one past it.
        if (event < 0 || event >= kMaxBgmEvents) continue;
        StopSlot(chart, chart.bgmEvents[event].wav);
    }
}
