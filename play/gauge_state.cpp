// gauge_state.cpp -- the groove gauge's set-up and the bookkeeping of each
// judgement: counts, combo, gauge and the death of the survival gauges.
#include "play/gauge_state.h"

#include "platform/kit.h"

GaugeState::GaugeState() {
    judgeFont = CreateFontToHandle("MS UI Gothic", 18, -1, 0x22, -1, -1, 0, -1);
    KitLoadImageGrid("files/pic/DEFAULT.png", 6, 6, 1, 7, 15, gaugeCells, 0);
}

GaugeState::~GaugeState() {
    for (int cell : gaugeCells) KitDeleteImage(cell);
    KitDeleteFont(judgeFont);
}

void GaugeState::SetUpGauge(int type, int gaugeTotal, int noteTotal) {
    gaugeType = type;
    const double rateBase = gaugeTotal > 0 ? static_cast<double>(gaugeTotal) : 300.0;
    // A chart without notes never judges, so its rate is never used; 0 keeps
    // the division out of it.
    const double rate = noteTotal > 0 ? rateBase / static_cast<double>(noteTotal) : 0.0;

    const double e = rate * 1.2;

    // KOOL, COOL, GOOD, BAD, POOR per type; the clear meters' gains scale
    // with the chart, the losses are fixed.
    const double deltas[4][5] = {
        {0.16, 0.16, 0.0, -10.0, -18.0},       // EX-HARD
        {0.16, 0.16, 0.0, -4.0, -7.0},         // HARD
        {rate, rate, rate * 0.5, -4.0, -6.0},  // NORMAL
        {e, e, e * 0.5, -3.2, -4.8},           // EASY
    };
    const int row = (type >= ExHard && type <= Easy) ? type : Easy;
    for (int j = 0; j < 5; ++j) gaugeDelta[j] = deltas[row][j];
    // The survival gauges start full; the clear meters keep their 20 %.
    if (type == ExHard || type == Hard) gauge = 100.0;
}

void GaugeState::ApplyJudge(int judge) {
    if (judge < Kool || judge > Poor) return;
    ++judgeCount[judge];
    gauge += gaugeDelta[judge];
    lastJudge = judge;
    combo = judge <= Good ? combo + 1 : 0;

    if (gauge > 100.0) {
        gauge = 100.0;
    } else if (gauge < 2.0) {
        // The survival gauges keep the fatal value for the result screen.
        if (gaugeType == ExHard || gaugeType == Hard) {
            dead = true;
        } else {
            gauge = 2.0;
        }
    }
}
