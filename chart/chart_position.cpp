// chart_position.cpp -- pixel positions of objects and bar lines, and the
// scroll speed of a tempo.
//
// Each step is one double operation in the order written (the build forbids
// fused multiply-add): a different association moves a position by a pixel.
#include "chart/chart_position.h"

#include <limits>

#include "chart/double_to_int.h"

double MeasureStart(const ChartData& chart, int m) {
    double start = 0.0;
    for (int k = 0; k < m && k < kMaxMeasures; k++) start = start + chart.measureLength[k];
    return start;
}

void MeasureStarts(const ChartData& chart, double* starts) {
    double start = 0.0;
    for (int m = 0; m < kMaxMeasures; m++) {
        starts[m] = start;
        start = start + chart.measureLength[m];
    }
}

// The unrounded position; NaN for a measure outside the table.
static double ObjectPositionValue(const ChartData& chart, double start, int m, int j, int n) {
    if (m < 0 || m >= kMaxMeasures) return std::numeric_limits<double>::quiet_NaN();
    double h = chart.highSpeed;
    double p = static_cast<double>(chart.pixelsPerMeasure);
    double a = h * p;
    double b = start * p;
    a = a / static_cast<double>(n);
    b = b * h;
    a = a * static_cast<double>(j);
    a = a * chart.measureLength[m];
    double x = a + b;
    return x;
}

int ObjectPositionFrom(const ChartData& chart, double start, int m, int j, int n, int32_t* pos) {
    return TruncateOrFail(ObjectPositionValue(chart, start, m, j, n), pos);
}

int32_t BarPositionFrom(const ChartData& chart, double start) {
    double c = static_cast<double>(chart.pixelsPerMeasure) * chart.highSpeed;
    double x = c * start;
    return TruncateSaturateNanToMax(x);
}

int ObjectPosition(const ChartData& chart, int m, int j, int n) {
    return TruncateSaturateNanToMax(ObjectPositionValue(chart, MeasureStart(chart, m), m, j, n));
}

int BarPosition(const ChartData& chart, int m) {
    return BarPositionFrom(chart, MeasureStart(chart, m));
}

double ScrollSpeedAtTempo(const ChartData& chart, double bpm) {
    double frames = 14400.0 / bpm;
    double perFrame = static_cast<double>(chart.pixelsPerMeasure) / frames;
    return perFrame * chart.highSpeed;
}
