// chart_load.h -- the two halves of ChartData::LoadChart.
#pragma once

#include "chart/chart_data.h"

// The second pass: header lines, definitions and channel objects of the file
// into the record, each object at its pixel position.
void ReadChartLines(ChartData& chart, int file, const char* folder);

// What follows the second pass: the key-sound check, the BGM order, the
// images and key sounds behind progress texts, the bar lines, the note totals
// and the summary. Returns 0, or -1 after the error screen.
int LoadChartMedia(ChartData& chart, const char* folder);
