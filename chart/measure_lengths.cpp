// measure_lengths.cpp -- the first pass over a chart: the measure lengths of
// channel 02, which every position of the second pass depends on.
#include <cstring>

#include "chart/chart_data.h"
#include "chart/chart_text.h"
#include "platform/kit.h"

int ReadMeasureLengths(ChartData& chart, int file) {
    char line[kLineBufferSize];
    while (KitReadLine(line, kLineBufferSize, file) >= 0) {
        if (KitProcessMessages() != 0) break;
        int length = static_cast<int>(strnlen(line, kLineBufferSize));
        if (!IsChannelLine(line, length)) continue;
        SplitLine split = SplitAt(line, length, ':');
        int32_t measure = ReadInteger(SubSpan(split.key, 2, 3));
        // A sign in the field (after a leading ':') is the only way to get
        // below 0; such a line names no measure.
        if (measure < 0) continue;
        chart.measure = measure;
        if (ReadInteger(SubSpan(split.key, 5, 2)) == 2) {
            chart.measureLength[measure] = ReadReal(split.value);
        }
    }
    return 0;
}
