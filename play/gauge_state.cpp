// gauge_state.cpp -- the groove gauge's set-up and the bookkeeping of each
// judgement: counts, combo, gauge and the death of the survival gauges.
#include "play/gauge_state.h"

#include "platform/kit.h"

GaugeState::GaugeState() {
    judgeFont = CreateFontToHandle("MS UI Gothic", 18, -1, 0x22, -1, -1, 0, -1);
    KitLoadImageGrid("files/pic/DEFAULT.png", 6, 6, 1, 7, 15, gaugeCells, 0);
}

GaugeState::~GaugeState() { KitDeleteFont(judgeFont); }

void GaugeState::SetUpGauge(int type, int gaugeTotal, int noteTotal) {
    gaugeType = type;
    const double rateBase = gaugeTotal > 0 ? static_cast<double>(gaugeTotal) : 300.0;
    // A chart without notes never judges, so its rate is never used; 0 keeps
    // the division out of it.
    const double rate = noteTotal > 0 ? rateBase / static_cast<double>(noteTotal) : 0.0;

    switch (type) {
        case ExHard: {
            const double d[5] = {0.16, 0.16, 0.0, -10.0, -18.0};
            for (int j = 0; j < 5; ++j) gaugeDelta[j] = d[j];
            gauge = 100.0;
            break;
        }
        case Hard: {
            const double d[5] = {0.16, 0.16, 0.0, -4.0, -7.0};
            for (int j = 0; j < 5; ++j) gaugeDelta[j] = d[j];
            gauge = 100.0;
            break;
        }
        case Normal: {
            const double d[5] = {rate, rate, rate * 0.5, -4.0, -6.0};
            for (int j = 0; j < 5; ++j) gaugeDelta[j] = d[j];
            break;
        }
        default: {  // Easy
            const double e = rate * 1.2;
            const double d[5] = {e, e, e * 0.5, -3.2, -4.8};
            for (int j = 0; j < 5; ++j) gaugeDelta[j] = d[j];
            break;
        }
    }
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
