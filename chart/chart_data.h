// chart_data.h -- one loaded chart: header texts, key sounds and images,
// notes, bar lines and events in pixel positions, and the scroll state.
#pragma once

#include <cstdint>
#include <string>

constexpr int kLaneCount = 8;
constexpr int kMaxNotesPerLane = 10000;
constexpr int kMaxMeasures = 1000;
constexpr int kMaxBgmEvents = 4096;
constexpr int kMaxBgaEvents = 4096;
constexpr int kMaxBpmEvents = 2048;
constexpr int kIndexCount = 1296;  // chart indices 00 to ZZ
constexpr int kHeaderTextSize = 512;

// The scroll position less this is the chart position that stands on the
// judgement line; a new chart starts here, with position 0 on the line.
constexpr double kJudgementLine = 315.0;

// Row k: the position of the k-th note of each lane (0: none) and of bar
// line k.
struct NoteRow {
    int32_t lanePos[kLaneCount];
    int32_t barPos;
};

struct BgmEvent {
    int32_t pos;
    int32_t wav;
};

struct BgaEvent {
    int32_t pos;
    int32_t bmp;
};

struct BpmEvent {
    double pos;
    double bpm;
};

// Every table entry past the part in use is zero, and the play relies on it:
// a zero position ends a lane's notes, a zero tempo ends the tempo changes.
// The record is large: it lives on the heap, owned by the play.
//
// What the reader guarantees of a loaded record, written here once:
// - laneNoteCount[l] is 0 to kMaxNotesPerLane, and bgmCount, bgaCount and
//   bpmCount 0 to the size of their tables: objects past a full table are
//   dropped. A full table has no zero entry after its last one, so a walk
//   that stops at a zero must also stop at the table's end.
// - measure is 0 to kMaxMeasures - 1: bar lines use rows 0 to measure.
// - Every chart index stored (keysound, BgmEvent::wav, BgaEvent::bmp) is
//   0 to kIndexCount - 1, as are wavMaxIndex and bmpMaxIndex.
// - Tempos are not bounded: channel 08 stores its #BPMxx as written, 0 and
//   negative values included.
// The play checks these again where it indexes a table; those checks are
// defence for a record filled by other hands (tests, a damaged record), not
// cases the reader produces. Its own indices (a lane's next note, the next
// event) can still run one past a full table, and those checks are needed.
struct ChartData {
    int32_t measure = 0;
    std::string headerKeys[6];
    int32_t whiteNoteWidth = 0, blueNoteWidth = 0, scratchNoteWidth = 0;
    std::string wavNames[kIndexCount];
    std::string bmpNames[kIndexCount];
    int32_t lineImage = 0;
    char genre[kHeaderTextSize] = {};
    char title[kHeaderTextSize] = {};
    char subtitle[kHeaderTextSize] = {};
    char artist[kHeaderTextSize] = {};
    int32_t bpmShown = 0;
    int32_t gaugeTotal = 0;
    int32_t laneNoteCount[kLaneCount] = {};
    int32_t noteTotal = 0;
    double highSpeed = 0.0;
    double scrollSpeed = 0.0;
    double scrollPos = 0.0;
    int32_t pixelsPerMeasure = 0;
    NoteRow noteRows[kMaxNotesPerLane] = {};
    int16_t keysound[kMaxNotesPerLane][kLaneCount] = {};
    BgmEvent bgmEvents[kMaxBgmEvents] = {};
    BgaEvent bgaEvents[kMaxBgaEvents] = {};
    BpmEvent bpmEvents[kMaxBpmEvents] = {};
    double measureLength[kMaxMeasures] = {};
    int32_t wavHandles[kIndexCount] = {};
    int32_t bmpHandles[kIndexCount] = {};
    int32_t totalNotes = 0;
    int32_t whiteNoteImage = 0, blueNoteImage = 0, scratchNoteImage = 0;
    int32_t bgmCount = 0, bgaCount = 0, bpmCount = 0;
    int32_t wavMaxIndex = 0, bmpMaxIndex = 0;

    // Loads the note and bar-line images and sets the defaults; the kit must
    // be running.
    ChartData();
    // Releases the four images and every loaded #BMP image or movie; the key
    // sounds are the play's to delete.
    ~ChartData();
    ChartData(const ChartData&) = delete;
    ChartData& operator=(const ChartData&) = delete;

    // The second pass over the chart file, then its media and the loading
    // screens. file: open at its start (not closed here); folder: the song's
    // folder prefix. Returns 0, or -1 after the error screen of a chart that
    // defines no key sound.
    int LoadChart(int file, const char* folder);

    // Draws the chart summary onto the back buffer and stores totalNotes.
    void DrawChartInfo();

    // Draws the bar lines and the notes at the current scroll position.
    // Returns 0. Defined with the rest of the play screen, in
    // play/draw_notes.cpp: the chart library itself draws no notes.
    int DrawNotes();
};

// The chart index of two characters in radix 36 or 16; -1 when invalid.
int ParseIndex(int radix, int first, int second);

// qsort comparator of events whose first field is an int position.
int CompareEventPos(const void* a, const void* b);

// Position in pixels of pair j of n pairs in measure m.
int ObjectPosition(const ChartData& chart, int m, int j, int n);

// Position in pixels of bar line m, the start of measure m.
int BarPosition(const ChartData& chart, int m);

// Pixels per frame at tempo bpm, for the "#BPM" header and every tempo
// change: pixelsPerMeasure / (14400 / bpm) * highSpeed, where 14400 / bpm is
// the frames of a 4/4 measure at 60 frames per second. A tempo of 0 gives 0.
double ScrollSpeedAtTempo(const ChartData& chart, double bpm);

// The first pass: the measure lengths of channel 02 and measure. Returns 0.
int ReadMeasureLengths(ChartData& chart, int file);
