// gauge_draw.cpp -- draws the 50-cell groove gauge bar and the last judgement
// with the combo.
#include <cstdio>

#include "chart/double_to_int.h"
#include "platform/kit.h"
#include "play/gauge_state.h"

namespace {

// Cells from this one up take the HARD images on the clear-meter gauges,
// marking the clear line at 80 %.
constexpr int kClearCell = 40;

// The index into gaugeCells of cell i (1 to 50), lit or unlit.
int CellImage(int gaugeType, int i, bool lit) {
    if (gaugeType == ExHard) return lit ? 2 : 5;
    if (gaugeType == Hard || i >= kClearCell) return lit ? 0 : 3;
    return lit ? 1 : 4;
}

}  // namespace

void GaugeState::DrawGauge() {
    if (combo >= maxCombo) maxCombo = combo;

    const int lit = TruncateSaturateNanToZero(gauge) / 2;
    for (int i = 1; i <= 50; ++i) {
        KitDrawImage(28 + 7 * i, 382, gaugeCells[CellImage(gaugeType, i, i <= lit)], 0);
    }
}

void GaugeState::DrawJudge() {
    static const char* const kWords[5] = {"KOOL", "COOL", "GOOD", "BAD", "POOR"};
    if (lastJudge < Kool || lastJudge > Poor) return;

    const int white = KitColor(255, 255, 255);
    if (lastJudge <= Good) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", combo);
        KitDrawTextWithFont(130, 250, kWords[lastJudge], white, judgeFont, 0, 0);
        KitDrawTextWithFont(190, 250, digits, white, judgeFont, 0, 0);
    } else {
        KitDrawTextWithFont(140, 250, kWords[lastJudge], white, judgeFont, 0, 0);
    }
}
