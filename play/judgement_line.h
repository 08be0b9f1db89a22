// judgement_line.h -- how far the scroll has carried a chart position past
// the judgement line: negative while it is still above, 0 on the line.
#pragma once

#include "chart/chart_data.h"

inline double DistancePastLine(const ChartData& chart, double pos) {
    return (chart.scrollPos - kJudgementLine) - pos;
}
