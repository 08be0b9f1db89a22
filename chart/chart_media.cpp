// chart_media.cpp -- after the chart's lines: the key-sound check, the BGM
// order, the images and key sounds behind progress texts (the summary waits
// for the last key sound), the bar lines, the note totals and the summary
// that waits for any input.
#include <cstdlib>
#include <string>

#include "chart/chart_load.h"
#include "chart/chart_position.h"
#include "platform/kit.h"

namespace {

// A progress text follows about one slot in ten of a table whose highest
// index is above 9.
bool ShowsProgress(int i, int maxIndex) { return maxIndex > 9 && i % (maxIndex / 10) == 0; }

void ShowProgress(const char* format, int i, int maxIndex) {
    KitDrawText(10, 330, KitColor(255, 255, 255), format, i, maxIndex);
    KitPresent();
    KitClearScreen();
}

void LoadImages(ChartData& chart, const std::string& folder) {
    for (int i = 0; i <= chart.bmpMaxIndex; i++) {
        // A #BMP line that named no file holds the bare folder: nothing to load.
        if (chart.bmpNames[i] != folder) {
            chart.bmpHandles[i] = KitLoadImage(chart.bmpNames[i].c_str(), 0);
        }
        if (ShowsProgress(i, chart.bmpMaxIndex)) {
            ShowProgress("bmpファイルをロードしています　%d / %d", i, chart.bmpMaxIndex);
        }
    }
}

void LoadKeySounds(ChartData& chart, const std::string& folder) {
    for (int i = 0; i <= chart.wavMaxIndex; i++) {
        std::string wavPath = chart.wavNames[i] + ".wav";
        std::string oggPath = chart.wavNames[i] + ".ogg";
        // A ".wav" that exists is the one loaded, even when it fails to load.
        if (PathFileExistsA(wavPath.c_str()) != 0 && wavPath != folder) {
            chart.wavHandles[i] = KitLoadSound(wavPath.c_str(), 3, -1);
        } else if (PathFileExistsA(oggPath.c_str()) != 0 && oggPath != folder) {
            chart.wavHandles[i] = KitLoadSound(oggPath.c_str(), 3, -1);
        }
        if (ShowsProgress(i, chart.wavMaxIndex)) {
            ShowProgress("wav/oggファイルをロードしています　%d / %d", i, chart.wavMaxIndex);
        }
    }
}

// The kit decodes key sounds while the chart goes on loading. A chart counts
// as loaded only once every one of them is ready, so that no sound of the
// play starts late; meanwhile the progress shows the slot waited for.
void WaitForKeySounds(const ChartData& chart) {
    for (int i = 0; i <= chart.wavMaxIndex; i++) {
        while (KitSoundDecoding(chart.wavHandles[i]) != 0) {
            ShowProgress("wav/oggファイルをロードしています　%d / %d", i, chart.wavMaxIndex);
        }
    }
}

}  // namespace

int LoadChartMedia(ChartData& chart, const char* folderText) {
    std::string folder = folderText != nullptr ? folderText : "";

    if (chart.wavMaxIndex <= 0) {
        chart.DrawChartInfo();
        KitDrawText(10, 330, KitColor(255, 255, 255),
                    "Error:wav/oggファイルが定義されていないよ キーを押すと選曲に戻ります");
        KitPresent();
        KitClearScreen();
        KitWaitKey();
        return -1;
    }

    std::qsort(chart.bgmEvents, chart.bgmCount, sizeof(BgmEvent), CompareEventPos);

    LoadImages(chart, folder);
    LoadKeySounds(chart, folder);
    WaitForKeySounds(chart);

    // Bar lines 0 to measure; the starts are added up once, as for the notes.
    double starts[kMaxMeasures];
    MeasureStarts(chart, starts);
    for (int m = 0; m <= chart.measure && m < kMaxMeasures; m++) {
        chart.noteRows[m].barPos = BarPositionFrom(chart, starts[m]);
    }

    int32_t total = 0;
    for (int32_t count : chart.laneNoteCount) total += count;
    chart.noteTotal = total;
    chart.totalNotes = total;

    // The input that ends the summary is still held on return.
    while (KitProcessMessages() == 0 && KitAnyInput(7) == 0) {
        chart.DrawChartInfo();
        KitDrawText(10, 330, KitColor(255, 255, 255), "ロードが完了しました。");
        KitPresent();
        KitClearScreen();
    }
    return 0;
}
