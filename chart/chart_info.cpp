// chart_info.cpp -- the chart summary: header texts, tempo, note counts and a
// bar per lane that grows a pixel per note.
#include "chart/chart_data.h"
#include "chart/double_to_int.h"
#include "platform/kit.h"

void ChartData::DrawChartInfo() {
    static const char* const kLaneFormats[kLaneCount] = {
        "SCR   : %d", "Key1  : %d", "Key2  : %d", "Key3  : %d",
        "Key4  : %d", "Key5  : %d", "Key6  : %d", "Key7  : %d",
    };
    // The total is added up again here from laneNoteCount rather than read from noteTotal, so the
    // summary is right even when drawn before the totals are stored.
    int32_t total = 0;
    for (int32_t count : laneNoteCount) total += count;

    // For example, tempo 150 with highSpeed 2.0 gives 300 / 96 * 2.0 = 6.25 pixels per frame,
    // shown as 6250.
    KitDrawText(10, 10, KitColor(255, 255, 255), "scr(1000F) : %d",
                TruncateSaturateNanToMax(scrollSpeed * 1000.0));
    KitDrawText(10, 30, KitColor(255, 255, 255), "Genre : %s", genre);
    KitDrawText(10, 50, KitColor(255, 255, 255), "Name : %s", title);
    KitDrawText(10, 70, KitColor(255, 255, 255), "Subtitle : %s", subtitle);
    KitDrawText(10, 90, KitColor(255, 255, 255), "Artist : %s", artist);
    KitDrawText(10, 110, KitColor(255, 255, 255), "TOTAL : %d", gaugeTotal);
    KitDrawText(10, 130, KitColor(255, 255, 255), "BPM : %d", bpmShown);
    for (int lane = 0; lane < kLaneCount; lane++) {
        KitDrawText(10, 150 + 20 * lane, KitColor(255, 255, 255), kLaneFormats[lane],
                    laneNoteCount[lane]);
    }
    KitDrawText(10, 310, KitColor(255, 255, 255), "Notes : %d", total);

    for (int lane = 0; lane < kLaneCount; lane++) {
        // n runs up to the count inclusive, so an empty lane still shows one mark, and each note
        // moves the next mark one pixel right.
        for (int n = 0; n <= laneNoteCount[lane]; n++) {
            KitDrawText(170 + n, 150 + 20 * lane, KitColor(255, 255, 255), "┃");
        }
    }
    // totalNotes is stored only after the drawing.
    totalNotes = total;
}
