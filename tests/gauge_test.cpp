// gauge_test.cpp -- the groove gauge: set-up per type, the sequences of
// judgements with their clamps and deaths, the bar's cells and the judgement
// text as drawn through the scripted kit.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "play/gauge_state.h"

namespace {

// Each test starts from a reset script and a freshly initialised kit, and only then builds the
// GaugeState, so every font and image call its constructor makes is recorded. If KitInit fails,
// the ASSERT ends the test before a gauge exists.
class GaugeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptReset();
        ASSERT_EQ(KitInit(), 0);
        gauge = std::make_unique<GaugeState>();
    }

    // Gives the six cells distinct live handles from a fixture of the same
    // layout, so that each drawn cell can be told apart whatever the skin.
    void UseFixtureCells() {
        ASSERT_EQ(KitLoadImageGrid("tests/data/play/gauge_cells.png", 6, 6, 1, 7, 15,
                                   gauge->gaugeCells, 0),
                  0);
    }

    // Held by unique_ptr so that a test can destroy the gauge with reset() and watch its
    // destructor's calls, or replace it with a fresh one.
    std::unique_ptr<GaugeState> gauge;
};

// The constructor must make exactly one font and one image-grid load, and judgeFont must be the
// handle the script handed back for that font. It must also leave the gauge at 20.0, with no
// judgement and not dead.
TEST_F(GaugeTest, ConstructionCreatesTheFontAndLoadsTheCells) {
    const std::vector<ScriptCall> fonts = ScriptCallsOf(ScriptOp::CreateFont);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].text, "MS UI Gothic");
    EXPECT_EQ(fonts[0].a, 18);
    EXPECT_EQ(fonts[0].b, 0x22);
    EXPECT_EQ(gauge->judgeFont, fonts[0].handle);

    const std::vector<ScriptCall> grids = ScriptCallsOf(ScriptOp::LoadImageGrid);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].text, "files/pic/DEFAULT.png");
    EXPECT_EQ(grids[0].a, 6);

    EXPECT_EQ(gauge->lastJudge, None);
    EXPECT_EQ(gauge->gauge, 20.0);
    EXPECT_FALSE(gauge->dead);
}

// The gauge owns its cells: they go with it, before its font.
TEST_F(GaugeTest, DestructionReleasesTheSixCellsThenTheFont) {
    // Live counts and the six cell handles are taken before reset, because the cell array goes
    // with the gauge. Clearing the calls leaves only the destructor's calls: six DeleteImage calls
    // in cell order, then one DeleteFont.
    const int fonts = ScriptLiveFonts();
    const int images = ScriptLiveImages();
    const std::vector<int> cells(std::begin(gauge->gaugeCells), std::end(gauge->gaugeCells));
    ScriptClearCalls();
    gauge.reset();

    EXPECT_EQ(ScriptLiveFonts(), fonts - 1);
    EXPECT_EQ(ScriptLiveImages(), images - 6);
    const std::vector<ScriptCall>& calls = ScriptCalls();
    ASSERT_EQ(calls.size(), 7u);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(calls[k].op, ScriptOp::DeleteImage) << "cell " << k;
        EXPECT_EQ(calls[k].handle, cells[k]) << "cell " << k;
    }
    EXPECT_EQ(calls[6].op, ScriptOp::DeleteFont);
}

// start is the gauge right after SetUpGauge, and delta[j] is the expected gaugeDelta for judgement
// j, ordered Kool, Cool, Good, Bad, Poor.
struct SetUpCase {
    const char* name;
    int type, total, notes;
    double start;
    double delta[5];
};
// Lets googletest print a failing case by its name instead of dumping its bytes.
void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }

class GaugeSetUpTest : public GaugeTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(GaugeSetUpTest, StartAndDeltas) {
    const SetUpCase& c = GetParam();
    gauge->SetUpGauge(c.type, c.total, c.notes);
    EXPECT_EQ(gauge->gaugeType, c.type);
    EXPECT_DOUBLE_EQ(gauge->gauge, c.start);
    for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(gauge->gaugeDelta[j], c.delta[j]) << j;
}

// Normal with total 500 and 1000 notes gains 0.5 per Kool or Cool and half that per Good. A total
// of 0 or -50 falls back to 0.3. Easy gains 1.2 times Normal's and loses 0.8 times Normal's, so
// 0.36 and -3.2. With 0 notes every gain is 0, and the losses keep their values.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeSetUpTest,
    ::testing::Values(
        SetUpCase{"ExHard", ExHard, 300, 1000, 100.0, {0.16, 0.16, 0.0, -10.0, -18.0}},
        SetUpCase{"Hard", Hard, 300, 1000, 100.0, {0.16, 0.16, 0.0, -4.0, -7.0}},
        SetUpCase{"NormalNoTotal", Normal, 0, 1000, 20.0, {0.3, 0.3, 0.15, -4.0, -6.0}},
        SetUpCase{"NormalNegativeTotal", Normal, -50, 1000, 20.0, {0.3, 0.3, 0.15, -4.0, -6.0}},
        SetUpCase{"NormalTotal500", Normal, 500, 1000, 20.0, {0.5, 0.5, 0.25, -4.0, -6.0}},
        SetUpCase{"EasyNoTotal", Easy, 0, 1000, 20.0, {0.36, 0.36, 0.18, -3.2, -4.8}},
        SetUpCase{"EasyNoNotes", Easy, 300, 0, 20.0, {0.0, 0.0, 0.0, -3.2, -4.8}}),
    [](const auto& info) { return std::string(info.param.name); });

// gauge and combo are the values after the whole judges list. dead is whether the gauge died at
// any point in the list.
struct SequenceCase {
    const char* name;
    int type;
    std::vector<int> judges;
    double gauge;  // after the sequence
    bool dead;
    int combo;
};
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class GaugeSequenceTest : public GaugeTest, public ::testing::WithParamInterface<SequenceCase> {};

std::vector<int> Repeat(int judge, int n) { return std::vector<int>(n, judge); }

// a is taken by value so that calls can be nested, as Then(Then(x, y), z).
std::vector<int> Then(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A total of 0 with 1000 notes picks the fallback gains for Normal and Easy. counts is indexed by
// judgement, so every listed judgement must lie in 0 to 4. The test also checks judgeCount against
// it.
TEST_P(GaugeSequenceTest, EndsAt) {
    const SequenceCase& c = GetParam();
    gauge->SetUpGauge(c.type, 0, 1000);
    int counts[5] = {};
    for (int j : c.judges) {
        gauge->ApplyJudge(j);
        ++counts[j];
    }
    EXPECT_NEAR(gauge->gauge, c.gauge, 1e-9);
    EXPECT_EQ(gauge->dead, c.dead);
    EXPECT_EQ(gauge->combo, c.combo);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(gauge->judgeCount[j], counts[j]) << j;
    if (!c.judges.empty()) {
        EXPECT_EQ(gauge->lastJudge, c.judges.back());
    }
}

// ExHard loses 18 per Poor from 100. Five Poors leave 10, and the sixth leaves -8, which is kept,
// not clamped, and kills. Hard loses 7: fourteen Poors leave 2, and the fifteenth leaves -5. After
// a death, Kool and Good still apply: -8 + 0.16 + 0 = -7.84. Five Poors and a Bad reach 0.0 and
// kill; thirteen Kools then climb back to 2.08 while dead stays set.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaugeSequenceTest,
    ::testing::Values(
        SequenceCase{"ExHardFivePoorsLive", ExHard, Repeat(Poor, 5), 10.0, false, 0},
        SequenceCase{"ExHardSixthPoorKillsAndKeepsMinus8", ExHard, Repeat(Poor, 6), -8.0, true, 0},
        SequenceCase{"HardFourteenPoorsLiveAtExactly2", Hard, Repeat(Poor, 14), 2.0, false, 0},
        SequenceCase{"HardFifteenthPoorKills", Hard, Repeat(Poor, 15), -5.0, true, 0},
        SequenceCase{"HardGoodKeepsGaugeAndCountsCombo", Hard, Then({Poor}, {Good, Good}), 93.0,
                     false, 2},
        SequenceCase{"NormalFlooredAt2", Normal, Repeat(Poor, 30), 2.0, false, 0},
        SequenceCase{"EasyFlooredAt2", Easy, Then(Repeat(Bad, 20), Repeat(Poor, 20)), 2.0, false,
                     0},
        SequenceCase{"ExHardClampedAt100", ExHard, {Kool}, 100.0, false, 1},
        SequenceCase{"NormalClampedAt100", Normal, Repeat(Cool, 300), 100.0, false, 300},
        SequenceCase{"JudgementAfterTheFatalOneStillApplies", ExHard,
                     Then(Repeat(Poor, 6), {Kool, Good}), -7.84, true, 2},
        SequenceCase{"DeadStaysWhenTheGaugeClimbsBack", ExHard,
                     Then(Then(Repeat(Poor, 5), {Bad}), Repeat(Kool, 13)), 2.08, true, 13},
        SequenceCase{"BadBreaksTheCombo", Easy, Then(Repeat(Kool, 12), {Bad}),
                     20.0 + 12 * 0.36 - 3.2, false, 0},
        SequenceCase{"PoorBreaksTheCombo", Easy, Then(Repeat(Kool, 12), {Poor}),
                     20.0 + 12 * 0.36 - 4.8, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// None and -1 fall outside the five judgements. They change neither the gauge nor lastJudge.
TEST_F(GaugeTest, JudgeOutsideTheTableIsIgnored) {
    gauge->SetUpGauge(Normal, 0, 100);
    gauge->ApplyJudge(None);
    gauge->ApplyJudge(-1);
    EXPECT_EQ(gauge->gauge, 20.0);
    EXPECT_EQ(gauge->lastJudge, None);
}

// maxCombo follows combo only inside DrawGauge. A run that a Bad breaks before the next draw never
// counts: the fourth Kool raises combo to 4, the Bad resets it, and maxCombo stays 3.
TEST_F(GaugeTest, MaxComboRisesOnlyWhenTheGaugeIsDrawn) {
    gauge->SetUpGauge(Easy, 0, 100);
    for (int i = 0; i < 3; ++i) gauge->ApplyJudge(Kool);
    EXPECT_EQ(gauge->maxCombo, 0);
    gauge->DrawGauge();
    EXPECT_EQ(gauge->maxCombo, 3);
    gauge->ApplyJudge(Kool);  // the play ends before this one is drawn
    gauge->ApplyJudge(Bad);
    gauge->DrawGauge();
    EXPECT_EQ(gauge->maxCombo, 3);
}

// lit is the number of cells drawn lit, out of 50.
struct CellCase {
    const char* name;
    int type;
    double gauge;
    int lit;
    // gaugeCells index of a lit and an unlit cell, below 40 and from 40 up.
    int litLow, litHigh, unlitLow, unlitHigh;
};
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class GaugeCellTest : public GaugeTest, public ::testing::WithParamInterface<CellCase> {};

// Cell i, counting from 1, is drawn at x = 28 + 7i, so from 35 to 378. The lit count is the gauge
// halved and truncated: 79.9 gives 39, 80 gives 40, 3.9 gives 1. Cells 40 to 50 use the high image
// pair. Hard and ExHard use one lit and one unlit image on both sides. A gauge of 0 or below
// lights nothing.
TEST_P(GaugeCellTest, DrawsFiftyCells) {
    const CellCase& c = GetParam();
    // The fixture cells go in before SetUpGauge. The gauge value is then forced over the start
    // value that SetUpGauge sets.
    UseFixtureCells();
    gauge->SetUpGauge(c.type, 0, 100);
    gauge->gauge = c.gauge;
    ScriptClearCalls();
    gauge->DrawGauge();

    const std::vector<ScriptCall> draws = ScriptCallsOf(ScriptOp::DrawImage);
    ASSERT_EQ(draws.size(), 50u);
    for (int i = 1; i <= 50; ++i) {
        const ScriptCall& d = draws[i - 1];
        const bool lit = i <= c.lit;
        const int cell = i < 40 ? (lit ? c.litLow : c.unlitLow) : (lit ? c.litHigh : c.unlitHigh);
        EXPECT_EQ(d.x, 28 + 7 * i) << "cell " << i;
        EXPECT_EQ(d.y, 382) << "cell " << i;
        EXPECT_EQ(d.handle, gauge->gaugeCells[cell]) << "cell " << i;
        EXPECT_EQ(d.transparent, 0) << "cell " << i;
    }
    EXPECT_EQ(draws.front().x, 35);
    EXPECT_EQ(draws.back().x, 378);
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeCellTest,
                         ::testing::Values(CellCase{"Normal79_9", Normal, 79.9, 39, 1, 0, 4, 3},
                                           CellCase{"Normal80", Normal, 80.0, 40, 1, 0, 4, 3},
                                           CellCase{"Easy79_9", Easy, 79.9, 39, 1, 0, 4, 3},
                                           CellCase{"Easy80", Easy, 80.0, 40, 1, 0, 4, 3},
                                           CellCase{"EasyAt2", Easy, 2.0, 1, 1, 0, 4, 3},
                                           CellCase{"EasyAt3_9", Easy, 3.9, 1, 1, 0, 4, 3},
                                           CellCase{"EasyFull", Easy, 100.0, 50, 1, 0, 4, 3},
                                           CellCase{"Hard", Hard, 51.0, 25, 0, 0, 3, 3},
                                           CellCase{"HardFull", Hard, 100.0, 50, 0, 0, 3, 3},
                                           CellCase{"ExHard", ExHard, 99.9, 49, 2, 2, 5, 5},
                                           CellCase{"ExHardDeadBelowZero", ExHard, -8.0, 0, 2, 2, 5,
                                                    5},
                                           CellCase{"HardDeadAt1_9", Hard, 1.9, 0, 0, 0, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct JudgeTextCase {
    const char* name;
    std::vector<int> judges;
    std::vector<std::string> texts;
    std::vector<int> xs;
};
void PrintTo(const JudgeTextCase& c, std::ostream* out) { *out << c.name; }

class JudgeTextTest : public GaugeTest, public ::testing::WithParamInterface<JudgeTextCase> {};

// Easy is used so that no sequence here can kill the gauge.
TEST_P(JudgeTextTest, DrawsTheLastJudgement) {
    const JudgeTextCase& c = GetParam();
    gauge->SetUpGauge(Easy, 0, 100);
    for (int j : c.judges) gauge->ApplyJudge(j);
    ScriptClearCalls();
    gauge->DrawJudge();

    const std::vector<ScriptCall> draws = ScriptCallsOf(ScriptOp::DrawTextWithFont);
    ASSERT_EQ(draws.size(), c.texts.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        EXPECT_EQ(draws[i].text, c.texts[i]);
        EXPECT_EQ(draws[i].x, c.xs[i]);
        EXPECT_EQ(draws[i].y, 250);
        EXPECT_EQ(draws[i].font, gauge->judgeFont);
        EXPECT_EQ(draws[i].colour, KitColor(255, 255, 255));
    }
}

// A Kool, Cool or Good draws its word at x 130 and the running combo at x 190. Bad and Poor break
// the combo, so only their word is drawn, at x 140. Before any judgement nothing is drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeTextTest,
    ::testing::Values(
        JudgeTextCase{"NothingBeforeTheFirstJudgement", {}, {}, {}},
        JudgeTextCase{"KoolAfterARunOf11", Repeat(Kool, 12), {"KOOL", "12"}, {130, 190}},
        JudgeTextCase{"Cool", {Cool}, {"COOL", "1"}, {130, 190}},
        JudgeTextCase{"Good", {Kool, Good}, {"GOOD", "2"}, {130, 190}},
        JudgeTextCase{"BadWithoutCombo", Then(Repeat(Kool, 5), {Bad}), {"BAD"}, {140}},
        JudgeTextCase{"PoorWithoutCombo", {Poor}, {"POOR"}, {140}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
