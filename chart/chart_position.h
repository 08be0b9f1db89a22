// chart_position.h -- the position rules with the start of the measure given,
// so that a reader can add the measure lengths up once per chart.
#pragma once

#include <cstdint>

#include "chart/chart_data.h"

// S(m): measureLength[0] + ... + measureLength[m - 1], added from index 0 up.
double MeasureStart(const ChartData& chart, int m);

// The starts of measures 0 to kMaxMeasures - 1, by the same additions in the
// same order as MeasureStart.
void MeasureStarts(const ChartData& chart, double* starts);

// Position of pair j of n pairs in measure m, whose start is start. Returns 0
// with the position in pos, or -1 when it lies outside the int32 range.
int ObjectPositionFrom(const ChartData& chart, double start, int m, int j, int n, int32_t* pos);

// Position of the bar line at start, saturated to the int32 range (NaN gives
// INT32_MAX: a bar line that never scrolls into view).
int32_t BarPositionFrom(const ChartData& chart, double start);
