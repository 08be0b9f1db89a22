// bms_reader.cpp -- the second pass over a chart file: header texts, #WAV,
// #BMP and #BPM definitions, and the channel objects in pixel positions.
#include <cstring>
#include <string>
#include <utility>

#include "chart/chart_load.h"
#include "chart/chart_position.h"
#include "chart/chart_text.h"
#include "platform/kit.h"

namespace {

// What the pass keeps besides the record.
struct ReaderState {
    double bpmDefinitions[kIndexCount] = {};
    bool bpmDefined[kIndexCount] = {};
    double measureStarts[kMaxMeasures] = {};
};

void StoreHeader(ChartData& chart, int key, TextSpan value) {
    switch (key) {
        case 0:
            CopyHeaderText(chart.genre, kHeaderTextSize, value);
            break;
        case 1:
            CopyHeaderText(chart.title, kHeaderTextSize, value);
            break;
        case 2:
            CopyHeaderText(chart.artist, kHeaderTextSize, value);
            break;
        case 3:
            CopyHeaderText(chart.subtitle, kHeaderTextSize, value);
            break;
        case 4:
            chart.gaugeTotal = ReadInteger(value);
            break;
        case 5: {
            int32_t bpm = ReadInteger(value);
            chart.bpmShown = bpm;
            chart.scrollSpeed = ScrollSpeedAtTempo(chart, static_cast<double>(bpm));
            break;
        }
    }
}

// The index in the key's characters 5 and 6; -1 when invalid or missing.
int DefinitionIndex(TextSpan key) {
    TextSpan field = SubSpan(key, 5, 2);
    if (field.length < 2) return -1;
    return ParseIndex(36, static_cast<unsigned char>(field.text[0]),
                      static_cast<unsigned char>(field.text[1]));
}

void ReadHeaderOrDefinition(ChartData& chart, ReaderState& state, const char* line, int length,
                            const char* folder) {
    SplitLine split = SplitAt(line, length, ' ');
    if (!split.hasKey) return;
    for (int k = 0; k < 6; k++) {
        const std::string& headerKey = chart.headerKeys[k];
        if (split.key.length == static_cast<int>(headerKey.size()) &&
            std::memcmp(split.key.text, headerKey.data(), headerKey.size()) == 0) {
            StoreHeader(chart, k, split.value);
            return;
        }
    }
    char second = line[1];
    char third = length >= 3 ? line[2] : '\0';
    bool isWav = second == 'W';
    bool isBmp = second == 'B' && third == 'M';
    bool isBpm = second == 'B' && third == 'P' && split.key.length >= 5;
    if (!isWav && !isBmp && !isBpm) return;
    int index = DefinitionIndex(split.key);
    if (index < 0) return;
    if (isBpm) {
        state.bpmDefinitions[index] = ReadInteger(split.value);
        state.bpmDefined[index] = true;
        return;
    }
    std::string name = folder;
    name.append(split.value.text, split.value.length);
    if (isWav) {
        // Drop the extension; a name too short to have one loads nothing.
        if (name.size() < 4) {
            name.clear();
        } else {
            name.resize(name.size() - 4);
        }
        chart.wavNames[index] = std::move(name);
        if (index > chart.wavMaxIndex) chart.wavMaxIndex = index;
    } else {
        chart.bmpNames[index] = std::move(name);
        if (index > chart.bmpMaxIndex) chart.bmpMaxIndex = index;
    }
}

// The lane of a note channel; -1 for every other channel.
int LaneOfChannel(int channel) {
    if (channel >= 11 && channel <= 15) return channel - 10;
    if (channel == 16) return 0;  // the turntable
    if (channel == 18 || channel == 19) return channel - 12;
    return -1;
}

bool ChannelStoresObjects(int channel) {
    return channel == 1 || channel == 3 || channel == 4 || channel == 8 ||
           LaneOfChannel(channel) >= 0;
}

// Stores one object of a channel; objects past a full table are dropped.
void StoreObject(ChartData& chart, const ReaderState& state, int channel, int32_t pos, int index) {
    switch (channel) {
        case 1:
            if (chart.bgmCount < kMaxBgmEvents) chart.bgmEvents[chart.bgmCount++] = {pos, index};
            return;
        case 3:
            if (chart.bpmCount < kMaxBpmEvents) {
                chart.bpmEvents[chart.bpmCount++] = {static_cast<double>(pos),
                                                     static_cast<double>(index)};
            }
            return;
        case 4:
            if (chart.bgaCount < kMaxBgaEvents) chart.bgaEvents[chart.bgaCount++] = {pos, index};
            return;
        case 8:
            // A tempo never defined above the object is dropped: a stored 0
            // would end the tempo changes of the play.
            if (state.bpmDefined[index] && chart.bpmCount < kMaxBpmEvents) {
                chart.bpmEvents[chart.bpmCount++] = {static_cast<double>(pos),
                                                     state.bpmDefinitions[index]};
            }
            return;
    }
    int lane = LaneOfChannel(channel);
    int row = chart.laneNoteCount[lane];
    if (row >= kMaxNotesPerLane) return;
    chart.noteRows[row].lanePos[lane] = pos;
    chart.keysound[row][lane] = static_cast<int16_t>(index);
    chart.laneNoteCount[lane] = row + 1;
}

void ReadChannelLine(ChartData& chart, const ReaderState& state, const char* line, int length) {
    SplitLine split = SplitAt(line, length, ':');
    if (!split.hasKey) return;
    int32_t measure = ReadInteger(SubSpan(split.key, 2, 3));
    if (measure < 0) return;  // only with a sign after a leading ':'
    chart.measure = measure;
    int32_t channel = ReadInteger(SubSpan(split.key, 5, 2));
    TextSpan data = split.value;
    if (data.length == 0 || !ChannelStoresObjects(channel)) return;
    int pairs = data.length / 2;
    int radix = channel == 3 ? 16 : 36;
    // An odd last character is a pair missing its second half: invalid.
    for (int i = 0; 2 * i + 1 < data.length; i++) {
        char first = data.text[2 * i];
        char second = data.text[2 * i + 1];
        if (first == '0' && second == '0') continue;
        int index = ParseIndex(radix, static_cast<unsigned char>(first),
                               static_cast<unsigned char>(second));
        if (index < 0) continue;
        int32_t pos;
        if (ObjectPositionFrom(chart, state.measureStarts[measure], measure, i, pairs, &pos) != 0) {
            continue;  // beyond the int32 range of positions
        }
        StoreObject(chart, state, channel, pos, index);
    }
}

}  // namespace

void ReadChartLines(ChartData& chart, int file, const char* folder) {
    if (folder == nullptr) folder = "";
    ReaderState state;
    // The first pass has set every length: the measure starts are final.
    MeasureStarts(chart, state.measureStarts);
    char line[kLineBufferSize];
    while (KitReadLine(line, kLineBufferSize, file) >= 0) {
        int length = static_cast<int>(strnlen(line, kLineBufferSize));
        if (IsChannelLine(line, length)) {
            ReadChannelLine(chart, state, line, length);
        } else {
            ReadHeaderOrDefinition(chart, state, line, length, folder);
        }
    }
}

int ChartData::LoadChart(int file, const char* folder) {
    ReadChartLines(*this, file, folder);
    return LoadChartMedia(*this, folder);
}
