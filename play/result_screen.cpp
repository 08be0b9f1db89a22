// result_screen.cpp -- the result screen after a play: outcome, DJ level,
// score, counts, maximum combo and title, then the key that leaves it.
#include "platform/kit.h"
#include "play/play.h"
#include "play/text_colors.h"

namespace {
const char* OutcomeText(const PlayState& state, const GaugeState& gauge) {
    if (gauge.dead) return "DEAD...";
    const bool survival = gauge.gaugeType == ExHard || gauge.gaugeType == Hard;
    if (state.eofReached && (gauge.gauge >= 80.0 || survival)) return "STAGE CLEAR!!";
    // Also the end reached below the clear line, and a play left early with
    // the gauge at 80 or more: the stage was not cleared either way.
    return "FAILED...";
}

const char* DjLevelText(int score, int totalNotes) {
    static const char* const kLevels[] = {
        "DJLEVEL : AAA", "DJLEVEL : AA", "DJLEVEL : A", "DJLEVEL : B",
        "DJLEVEL : C",   "DJLEVEL : D",  "DJLEVEL : E",
    };
    if (totalNotes <= 0) return "DJLEVEL : F";
    const double rate = static_cast<double>(score) / (2.0 * totalNotes);
    for (int k = 8; k >= 2; k--) {
        if (rate >= k / 9.0) return kLevels[8 - k];
    }
    return "DJLEVEL : F";
}
}  // namespace

int ShowResult(const ChartData& chart, const PlayState& state, const GaugeState& gauge) {
    KitPresent();
    KitClearScreen();

    const int score = 2 * gauge.judgeCount[Kool] + gauge.judgeCount[Cool];
    KitDrawText(10, 10, playTextColor, "%s", OutcomeText(state, gauge));
    KitDrawText(10, 40, playTextColor, "%s", DjLevelText(score, chart.totalNotes));
    KitDrawText(10, 60, playTextColor, "SCORE : %d / %d", score, 2 * chart.totalNotes);
    KitDrawText(10, 110, playTextColor, "KOOL : %d", gauge.judgeCount[Kool]);
    KitDrawText(10, 130, playTextColor, "COOL : %d", gauge.judgeCount[Cool]);
    KitDrawText(10, 150, playTextColor, "GOOD : %d", gauge.judgeCount[Good]);
    KitDrawText(10, 170, playTextColor, "BAD  : %d", gauge.judgeCount[Bad]);
    KitDrawText(10, 190, playTextColor, "POOR : %d", gauge.judgeCount[Poor]);
    KitDrawText(10, 210, playTextColor, "MAXCOMBO : %d", gauge.maxCombo);
    KitDrawText(10, 450, playTextColor, "%s", chart.title);
    KitPresent();

    KitDeleteAllSounds();
    KitWait(1500);
    // The result stays on the back buffer; the prompt is drawn over it.
    KitDrawText(10, 400, playTextColor, "何かキーを押すと曲選択に戻ります");
    KitPresent();

    return KitWaitKey() == KeyEscape ? -1 : 0;
}
