// chart_record_test.cpp -- the chart record, chart indices, the position rules
// and the first pass over a chart.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "chart/chart_position.h"
#include "chart/double_to_int.h"
#include "chart_test_support.h"

namespace {

using chart_test::ChartTest;
using chart_test::HighSpeedSevenTenths;
using chart_test::HighSpeedStepsDown;
namespace fs = std::filesystem;

TEST_F(ChartTest, NewRecordHoldsTheDefaultsAndTheImages) {
    ChartData& chart = NewChart();
    // NewChart sets the hi-speed; a record by itself has 2.0.
    EXPECT_DOUBLE_EQ(std::make_unique<ChartData>()->highSpeed, 2.0);
    // A fresh record has scroll speed 0, scroll position 315, 300 pixels per measure and length
    // 1.0 in every measure, the first and last included.
    EXPECT_EQ(chart.scrollSpeed, 0.0);
    EXPECT_EQ(chart.scrollPos, 315.0);
    EXPECT_EQ(chart.pixelsPerMeasure, 300);
    EXPECT_EQ(chart.measureLength[0], 1.0);
    EXPECT_EQ(chart.measureLength[999], 1.0);
    for (const char* text : {chart.genre, chart.title, chart.subtitle, chart.artist}) {
        EXPECT_STREQ(text, "Unknown");
    }
    const char* keys[6] = {"#GENRE", "#TITLE", "#ARTIST", "#SUBTITLE", "#TOTAL", "#BPM"};
    for (int i = 0; i < 6; i++) EXPECT_EQ(chart.headerKeys[i], keys[i]);
    // ASSERT stops at the first bad slot instead of reporting every one of the kIndexCount slots.
    for (int i = 0; i < kIndexCount; i++) {
        ASSERT_EQ(chart.wavHandles[i], 0);
        ASSERT_EQ(chart.bmpHandles[i], 0);
        ASSERT_TRUE(chart.wavNames[i].empty());
    }
    for (const NoteRow& row : chart.noteRows) {
        for (int32_t pos : row.lanePos) ASSERT_EQ(pos, 0);
        ASSERT_EQ(row.barPos, 0);
    }
    // When blue.png is missing, its width reads 0, so these widths go with the loaded pictures.
    EXPECT_EQ(chart.whiteNoteWidth, 28);
    EXPECT_EQ(chart.blueNoteWidth, 22);
    EXPECT_EQ(chart.scratchNoteWidth, 46);
    EXPECT_GT(chart.lineImage, 0);
    EXPECT_EQ(ScriptImageWidth(chart.lineImage), 240);
}

TEST_F(ChartTest, ConstructorLoadsTheFourImagesInOrder) {
    // Clearing the call log first leaves only the constructor's loads to count.
    ScriptClearCalls();
    // A raw new and delete make the release visible: four images are live after construction and
    // none after deletion.
    ChartData* chart = new ChartData;
    std::vector<ScriptCall> loads = ScriptCallsOf(ScriptOp::LoadImage);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].text, "files/pic/white.png");
    EXPECT_EQ(loads[1].text, "files/pic/blue.png");
    EXPECT_EQ(loads[2].text, "files/pic/scr.png");
    EXPECT_EQ(loads[3].text, "files/pic/line.png");
    EXPECT_EQ(loads[0].handle, chart->whiteNoteImage);
    EXPECT_EQ(loads[3].handle, chart->lineImage);
    EXPECT_EQ(ScriptLiveImages(), 4);
    delete chart;
    EXPECT_EQ(ScriptLiveImages(), 0);
}

TEST_F(ChartTest, MissingImageLeavesMinusOneAndWidthZero) {
    fs::remove(dir_ / "files" / "pic" / "blue.png");
    ForgetFolderListings();
    ChartData& chart = NewChart();
    // The missing blue picture leaves handle -1 and width 0 while the other three load, so three
    // images are live.
    EXPECT_EQ(chart.blueNoteImage, -1);
    EXPECT_EQ(chart.blueNoteWidth, 0);
    EXPECT_GT(chart.whiteNoteImage, 0);
    EXPECT_GT(chart.scratchNoteImage, 0);
    EXPECT_GT(chart.lineImage, 0);
    EXPECT_EQ(ScriptLiveImages(), 3);
}

TEST(ChartIndex, ParseIndexTable) {
    struct Case {
        int radix, first, second, expected;
    };
    // ParseIndex returns first * radix + second when both characters are digits or upper-case
    // letters worth less than the radix, and -1 otherwise. "10" in base 36 is 36, "ZZ" is 1295,
    // "78" in base 16 is 120 and "1A" is 26. Lower-case letters, blanks, NUL, bytes above 0x7F and
    // the characters just outside the digit and letter ranges ('/', ':', '@', '[') all give -1, as
    // does 'G' in base 16.
    const Case cases[] = {
        {36, '0', '1', 1},   {36, '1', '0', 36},  {36, 'Z', 'Z', 1295}, {36, '0', 'Z', 35},
        {36, 'a', '1', -1},  {36, '0', ' ', -1},  {36, '#', '1', -1},   {36, 0x82, '1', -1},
        {36, '1', 0xA0, -1}, {36, '0', '\0', -1}, {36, '/', '1', -1},   {36, ':', '1', -1},
        {36, '@', '1', -1},  {36, '[', '1', -1},  {16, 'F', 'F', 255},  {16, 'G', '0', -1},
        {16, '1', 'A', 26},  {16, '7', '8', 120}, {16, '0', 'a', -1},   {16, '0', 'G', -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIndex(c.radix, c.first, c.second), c.expected)
            << c.radix << " " << c.first << " " << c.second;
    }
}

TEST(ChartIndex, CompareEventPosComparesPositionsOnly) {
    // Only pos decides: a and c differ in wav yet compare equal.
    BgmEvent a{390, 1}, b{97, 5}, c{390, 9};
    EXPECT_GT(CompareEventPos(&a, &b), 0);
    EXPECT_LT(CompareEventPos(&b, &a), 0);
    EXPECT_EQ(CompareEventPos(&a, &c), 0);
    // No overflow at the ends of the range.
    BgmEvent low{INT32_MIN, 1}, high{INT32_MAX, 1};
    // INT32_MIN minus INT32_MAX would overflow an int, so a comparison by subtraction would give
    // the wrong sign here.
    EXPECT_LT(CompareEventPos(&low, &high), 0);
    EXPECT_GT(CompareEventPos(&high, &low), 0);
}

TEST_F(ChartTest, PositionFigures) {
    struct Case {
        double highSpeed;
        std::vector<double> lengths;  // of measures 0 on; the others 1.0
        bool bar;
        int m, j, n, expected;
    };
    const double h07 = HighSpeedSevenTenths();
    // 1.3 less four steps of 0.1: 0.8999999999999999. Pair 5 of 7 in a measure
    // of 0.7: 270.0 / 7 = 38.57142857142857, * 5 = 192.85714285714283, * 0.7 =
    // 134.99999999999997, so 134 (multiplying by 5 before dividing gives 135).
    const double h09 = HighSpeedStepsDown(4);
    // S(3) of 0.7, 0.2, 0.1 added from measure 0 up: 0.8999999999999999 + 0.1 =
    // 0.9999999999999999, times 300 is 299.99999999999997, so 299 (added the
    // other way round the lengths make 1.0 and 300).
    const std::vector<double> tenths = {0.7, 0.2, 0.1};
    // An object at pair j of n in measure m lies at the measure start plus 300 * hi-speed * length
    // * j / n, truncated; a bar lies at the measure start. At 1.3, 390 / 4 = 97.5 gives 97, and
    // pair 2 of 4 in measure 1 is 390 + 195 = 585. At 1.0, 300 / 16 = 18.75 gives 18, and 15 of 16
    // gives 281. After a measure 0 of 0.75, measure 2 starts at 225 + 300 = 525. At h07, measure 9
    // gives 1889 for an object at pair 0 but 1890 for its bar.
    const Case cases[] = {
        {1.3, {}, false, 0, 1, 4, 97},      {1.3, {}, false, 1, 0, 4, 390},
        {1.3, {}, false, 1, 2, 4, 585},     {1.3, {}, true, 1, 0, 0, 390},
        {1.3, {}, true, 2, 0, 0, 780},      {1.3, {}, true, 0, 0, 0, 0},
        {1.3, {0.75}, false, 0, 1, 4, 73},  {1.3, {0.75}, true, 1, 0, 0, 292},
        {1.0, {}, false, 0, 1, 16, 18},     {1.0, {}, false, 0, 15, 16, 281},
        {1.0, {0.75}, true, 2, 0, 0, 525},  {h07, {}, false, 9, 0, 1, 1889},
        {h07, {}, false, 9, 0, 7, 1889},    {h07, {}, true, 9, 0, 0, 1890},
        {h09, {0.7}, false, 0, 5, 7, 134},  {1.0, tenths, true, 3, 0, 0, 299},
        {1.0, tenths, false, 3, 0, 1, 299},
    };
    ChartData& chart = NewChart();
    for (const Case& c : cases) {
        chart.highSpeed = c.highSpeed;
        // One chart serves all cases, so each case resets every length to 1.0 before setting its
        // own.
        for (int m = 0; m < kMaxMeasures; m++) chart.measureLength[m] = 1.0;
        for (size_t m = 0; m < c.lengths.size(); m++) chart.measureLength[m] = c.lengths[m];
        int got = c.bar ? BarPosition(chart, c.m) : ObjectPosition(chart, c.m, c.j, c.n);
        EXPECT_EQ(got, c.expected)
            << "hs " << c.highSpeed << " lengths " << c.lengths.size() << " bar " << c.bar << " m "
            << c.m << " j " << c.j << " n " << c.n;
    }
}

TEST_F(ChartTest, PositionsFromTheStartTableMatchTheLoop) {
    // Uneven lengths, so that the running sum is not exact in binary.
    ChartData& chart = NewChart(HighSpeedSevenTenths());
    // Lengths cycle from 0.1 to 0.7 through all measures.
    for (int m = 0; m < kMaxMeasures; m++) chart.measureLength[m] = 0.1 * (m % 7 + 1);
    double starts[kMaxMeasures];
    // MeasureStarts fills one start per measure. Each start must equal MeasureStart exactly, and
    // positions computed from it must match the direct functions.
    MeasureStarts(chart, starts);
    for (int m = 0; m < kMaxMeasures; m++) {
        ASSERT_EQ(starts[m], MeasureStart(chart, m)) << m;
        int32_t pos = 0;
        // ObjectPositionFrom returns 0 and writes pos when the position fits.
        ASSERT_EQ(ObjectPositionFrom(chart, starts[m], m, 3, 7, &pos), 0);
        ASSERT_EQ(pos, ObjectPosition(chart, m, 3, 7)) << m;
        ASSERT_EQ(BarPositionFrom(chart, starts[m]), BarPosition(chart, m)) << m;
    }
}

TEST_F(ChartTest, PositionsBeyondTheIntRangeAreCaughtWithoutOverflow) {
    // At hi-speed 10 a measure of length 1 is 3000 pixels. Measure 1 starts at 3000 * 1e9 = 3e12,
    // past the int range, so ObjectPositionFrom fails with -1 while BarPosition and ObjectPosition
    // clamp to INT32_MAX. Measure 2 starts at 3e12 - 9e12 = -6e12 and clamps to INT32_MIN.
    ChartData& chart = NewChart(10.0);
    chart.measureLength[0] = 1e9;
    chart.measureLength[1] = -3e9;
    int32_t pos = 0;
    EXPECT_EQ(ObjectPositionFrom(chart, MeasureStart(chart, 1), 1, 0, 1, &pos), -1);
    EXPECT_EQ(BarPosition(chart, 1), INT32_MAX);
    EXPECT_EQ(BarPosition(chart, 2), INT32_MIN);
    EXPECT_EQ(ObjectPosition(chart, 1, 0, 1), INT32_MAX);
    // Infinity plus minus infinity makes the start of measure 2 NaN: the bar clamps to INT32_MAX
    // and the object position fails.
    chart.measureLength[0] = std::numeric_limits<double>::infinity();
    chart.measureLength[1] = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(BarPosition(chart, 2), INT32_MAX);  // NaN: never in view
    EXPECT_EQ(ObjectPositionFrom(chart, MeasureStart(chart, 2), 2, 0, 1, &pos), -1);
    // Just inside the range still counts.
    EXPECT_EQ(TruncateOrFail(2147483647.9, &pos), 0);
    EXPECT_EQ(pos, INT32_MAX);
    // Truncation goes toward zero, so -2147483648.9 becomes INT32_MIN, while 2147483648.0 lies one
    // past the top and fails.
    EXPECT_EQ(TruncateOrFail(-2147483648.9, &pos), 0);
    EXPECT_EQ(pos, INT32_MIN);
    EXPECT_EQ(TruncateOrFail(2147483648.0, &pos), -1);
}

TEST_F(ChartTest, FirstPassReadsMeasureLengths) {
    struct Case {
        const char* line;
        int measure;  // where the length lands
        double length;
    };
    // A channel 02 line sets its measure's length from the leading decimal number after ':',
    // reading a leading blank, sign, fraction or exponent and ignoring the rest: "3/4" gives 3 and
    // "1e" gives 1. Text that starts no decimal number, "inf" and "0x10" included, or a missing
    // ':', gives 0. The first character need not be '#', characters between the channel and ':'
    // are ignored, and a blank before the 2 still counts as channel 02; channel 20 and ":0" leave
    // 1.0.
    const Case cases[] = {
        {"#00102:0.75", 1, 0.75}, {"#00102: 1.5", 1, 1.5},  {"#00102:3/4", 1, 3.0},
        {"#00102:x1", 1, 0.0},    {"#00102", 1, 0.0},       {"#99902:2", 999, 2.0},
        {"x00102:0.5", 1, 0.5},   {"#00102:-0.5", 1, -0.5}, {"#00102:1e-1", 1, 0.1},
        {"#00102:.25", 1, 0.25},  {"#00102:2.", 1, 2.0},    {"#00102:1e", 1, 1.0},
        {"#00102:inf", 1, 0.0},   {"#00102:0x10", 1, 0.0},  {"#00102:+1.25E+1", 1, 12.5},
        {"#00102:0.5:9", 1, 0.5}, {"#0010200:0.5", 1, 0.5}, {"#001 2:0.5", 1, 0.5},
        {"#00120:0.5", 1, 1.0},   {"#001:0.5", 1, 1.0},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart();
        WriteChart("chart.bms", {c.line});
        FirstPass(chart, "chart.bms");
        EXPECT_EQ(chart.measureLength[c.measure], c.length) << c.line;
        EXPECT_EQ(chart.measure, c.measure) << c.line;
    }
}

TEST_F(ChartTest, FirstPassKeepsTheLastChannelLinesMeasure) {
    ChartData& chart = NewChart();
    WriteChart("chart.bms", {"#GENRE 00102:0.5", "#", "#04011:01", "#01002:0.5", "#00511:01",
                             "#TITLE x", "#00101:01"});
    // "#GENRE 00102:0.5" is a header line and sets nothing, and a lone '#' is skipped. Measure 40
    // comes from a lane line, so its length stays 1.0. The last channel line, in measure 1, sets
    // the measure even though earlier lines reached 10 and 40.
    FirstPass(chart, "chart.bms");
    EXPECT_EQ(chart.measure, 1);
    EXPECT_EQ(chart.measureLength[10], 0.5);
    EXPECT_EQ(chart.measureLength[1], 1.0);  // the header line is no channel line
    EXPECT_EQ(chart.measureLength[40], 1.0);
}

TEST_F(ChartTest, FirstPassLaterLineReplacesAndSignedMeasureIsIgnored) {
    ChartData& chart = NewChart();
    // After a leading ':' the measure field may carry a sign.
    WriteChart("chart.bms",
               {"#00302:0.5", "#00302:0.25", ":3+0202:0.5", "#00711:01", ":3-0102:0.5"});
    // Measure 3 ends at 0.25 from the later line. After a ':' the line is read as if it started at
    // the next character, whose value is not checked. So "+02" is measure 2 and gets 0.5, while
    // "-01" leaves the measure at 7.
    FirstPass(chart, "chart.bms");
    EXPECT_EQ(chart.measureLength[3], 0.25);
    EXPECT_EQ(chart.measureLength[2], 0.5);
    EXPECT_EQ(chart.measure, 7);
}

TEST_F(ChartTest, FirstPassOfAMissingFileOrClosedWindowChangesNothing) {
    ChartData& chart = NewChart();
    // A file that does not open leaves the measure at 0.
    FirstPass(chart, "no-such-chart.bms");
    EXPECT_EQ(chart.measure, 0);

    WriteChart("chart.bms", {"#00102:0.5", "#00202:0.5"});
    // With the window closed, the pass stores none of the lines and leaves no file open.
    ScriptCloseWindow();
    FirstPass(chart, "chart.bms");
    EXPECT_EQ(chart.measureLength[1], 1.0);
    EXPECT_EQ(chart.measure, 0);
    EXPECT_EQ(ScriptOpenFiles(), 0);
}

}  // namespace
