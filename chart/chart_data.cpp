// chart_data.cpp -- a new chart record: defaults and the note and bar-line
// images; their release.
#include "chart/chart_data.h"

#include <cstring>

#include "platform/kit.h"

ChartData::ChartData() {
    static const char* const kHeaderKeys[6] = {"#GENRE",    "#TITLE", "#ARTIST",
                                               "#SUBTITLE", "#TOTAL", "#BPM"};
    // The six keys fill headerKeys in this fixed order, one string for each slot.
    for (int i = 0; i < 6; i++) headerKeys[i] = kHeaderKeys[i];
    // Each header text starts as "Unknown", and that text is what the summary shows when the chart
    // gives no such header.
    std::strcpy(genre, "Unknown");
    std::strcpy(title, "Unknown");
    std::strcpy(subtitle, "Unknown");
    std::strcpy(artist, "Unknown");

    whiteNoteImage = KitLoadImage("files/pic/white.png", 0);
    blueNoteImage = KitLoadImage("files/pic/blue.png", 0);
    scratchNoteImage = KitLoadImage("files/pic/scr.png", 0);
    lineImage = KitLoadImage("files/pic/line.png", 0);

    highSpeed = 2.0;
    pixelsPerMeasure = 300;
    scrollPos = kJudgementLine;

    // A handle that is no image leaves the width at 0.
    KitImageSize(whiteNoteImage, &whiteNoteWidth, nullptr);
    KitImageSize(blueNoteImage, &blueNoteWidth, nullptr);
    KitImageSize(scratchNoteImage, &scratchNoteWidth, nullptr);

    // Every measure starts at length 1.0, and the first pass overwrites only the measures that
    // have a channel 02 line.
    for (double& length : measureLength) length = 1.0;
}

ChartData::~ChartData() {
    KitDeleteImage(whiteNoteImage);
    KitDeleteImage(blueNoteImage);
    KitDeleteImage(scratchNoteImage);
    KitDeleteImage(lineImage);
    // Slots left at 0 were never loaded, because LoadImages skips names that equal the bare
    // folder.
    for (int32_t handle : bmpHandles) {
        if (handle != 0 && handle != -1) KitDeleteImage(handle);
    }
}
