// draw_notes.cpp -- ChartData::DrawNotes, a part of the play screen that
// draws from the chart record alone: the bar lines and the notes of every
// lane at the current scroll position.
#include "chart/chart_data.h"
#include "chart/double_to_int.h"
#include "platform/kit.h"

namespace {
// An object is drawn until it is more than 3 pixels past the judgement line
// (d = kJudgementLine); objects above the screen go to the kit, which clips
// them.
constexpr double kLastDrawnDistance = kJudgementLine + 3.0;
constexpr int kLaneLeft = 42;
}  // namespace

// The reader keeps measure and the counts within the tables (chart_data.h);
// the bounds here are defence.
int ChartData::DrawNotes() {
    const int lastBar = measure < kMaxNotesPerLane ? measure : kMaxNotesPerLane - 1;
    for (int m = 0; m <= lastBar; m++) {
        const double d = scrollPos - noteRows[m].barPos;
        if (d <= kLastDrawnDistance)
            KitDrawImage(kLaneLeft, TruncateSaturateNanToZero(d + 6), lineImage, 0);
    }

    // The lanes stand side by side from x 42, each as wide as its note image,
    // 2 pixels apart.
    int x = kLaneLeft;
    for (int lane = 0; lane < kLaneCount; lane++) {
        int image, width, offset;
        if (lane == 0) {
            image = scratchNoteImage, width = scratchNoteWidth, offset = 0;
        } else if (lane % 2 == 1) {
            image = whiteNoteImage, width = whiteNoteWidth, offset = 2;
        } else {
            image = blueNoteImage, width = blueNoteWidth, offset = 2;
        }
        const int count =
            laneNoteCount[lane] < kMaxNotesPerLane ? laneNoteCount[lane] : kMaxNotesPerLane;
        for (int k = 0; k < count; k++) {
            const double d = scrollPos - noteRows[k].lanePos[lane];
            if (d <= kLastDrawnDistance)
                KitDrawImage(x, TruncateSaturateNanToZero(d + offset), image, 0);
        }
        x += width + 2;
    }
    return 0;
}
