// gauge_state.h -- the groove gauge and the judgement bookkeeping of a play:
// counts, combo, maximum combo, the 50-cell bar and the judgement text.
#pragma once

enum GaugeType : int {
    ExHard = 0,
    Hard = 1,
    Normal = 2,
    Easy = 3,
};

enum Judge : int {
    Kool = 0,
    Cool = 1,
    Good = 2,
    Bad = 3,
    Poor = 4,
    None = 5,
};

struct GaugeState {
    int gaugeType = Easy;
    double gaugeDelta[5] = {};
    int lastJudge = None;
    int combo = 0;
    int gaugeCells[6] = {};
    int judgeFont = -1;
    int maxCombo = 0;
    double gauge = 20.0;
    bool dead = false;
    int judgeCount[5] = {};

    // Creates the judgement font and loads the six gauge cells.
    GaugeState();
    // Releases the six gauge cells, then deletes the font.
    ~GaugeState();
    GaugeState(const GaugeState&) = delete;
    GaugeState& operator=(const GaugeState&) = delete;

    // The start value and the five deltas from the type, #TOTAL and the note
    // total.
    void SetUpGauge(int type, int gaugeTotal, int noteTotal);

    // Counts a judgement (Kool to Poor) and moves the gauge and the combo.
    void ApplyJudge(int judge);

    // Raises maxCombo to the combo and draws the 50 cells.
    void DrawGauge();

    // Draws the last judgement and, for KOOL, COOL and GOOD, the combo.
    void DrawJudge();
};
