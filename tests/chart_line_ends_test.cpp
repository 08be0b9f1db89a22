// chart_line_ends_test.cpp -- a chart saved with LF line ends loads exactly as
// its copy with CR LF line ends.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

using chart_test::ChartTest;

// A chart that touches every kind of line the reader knows: headers, the
// three definitions, measure lengths, tempo changes of both channels, images,
// background sounds, notes of every lane, a line longer than the line buffer,
// an empty line, trailing blanks and a last line without its line end.
std::vector<std::string> RichChart() {
    std::string longData;
    for (int i = 0; i < 1200; i++) longData += i % 3 == 0 ? "01" : "00";
    return {
        "#GENRE Line Ends",
        "#TITLE \x8B\xC8\x96\xBC  two ",
        "#ARTIST someone",
        "#SUBTITLE [LF]",
        "#BPM 150",
        "#TOTAL 260",
        "",
        "#WAV01 tone.wav",
        "#WAV02 tone.ogg",
        "#WAVZZ missing.wav",
        "#BMP01 back.bmp",
        "#BPM01 180",
        "#00002:0.75",
        "#00004:01",
        "#00001:0102",
        "#00003:78",
        "#00108:0001",
        "#00111:0101 ",
        "#00112:01000200",
        "#00113:02",
        "#00114:01",
        "#00115:0201",
        "#00116:01",
        "#00118:02",
        "#00119:0001",
        "#002" + std::string("11:") + longData,
        "#00301:02",
        "#00411:01",
    };
}

// The chart's lines joined by end; the last one left without it.
std::string ChartText(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (size_t i = 0; i < lines.size(); i++) {
        text += lines[i];
        if (i + 1 < lines.size()) text += end;
    }
    return text;
}

template <typename Table>
bool SameBytes(const Table& a, const Table& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Everything the reader and the media loading store, table by table. The
// handles are compared as loaded or not: each load makes handles of its own.
void ExpectSameChart(const ChartData& a, const ChartData& b) {
    EXPECT_STREQ(a.genre, b.genre);
    EXPECT_STREQ(a.title, b.title);
    EXPECT_STREQ(a.subtitle, b.subtitle);
    EXPECT_STREQ(a.artist, b.artist);
    EXPECT_EQ(a.bpmShown, b.bpmShown);
    EXPECT_EQ(a.gaugeTotal, b.gaugeTotal);
    EXPECT_EQ(a.scrollSpeed, b.scrollSpeed);
    EXPECT_EQ(a.scrollPos, b.scrollPos);
    EXPECT_EQ(a.measure, b.measure);
    EXPECT_TRUE(SameBytes(a.measureLength, b.measureLength));
    EXPECT_TRUE(SameBytes(a.laneNoteCount, b.laneNoteCount));
    EXPECT_EQ(a.noteTotal, b.noteTotal);
    EXPECT_EQ(a.totalNotes, b.totalNotes);
    EXPECT_TRUE(SameBytes(a.noteRows, b.noteRows));
    EXPECT_TRUE(SameBytes(a.keysound, b.keysound));
    EXPECT_EQ(a.bgmCount, b.bgmCount);
    EXPECT_EQ(a.bgaCount, b.bgaCount);
    EXPECT_EQ(a.bpmCount, b.bpmCount);
    EXPECT_TRUE(SameBytes(a.bgmEvents, b.bgmEvents));
    EXPECT_TRUE(SameBytes(a.bgaEvents, b.bgaEvents));
    EXPECT_TRUE(SameBytes(a.bpmEvents, b.bpmEvents));
    EXPECT_EQ(a.wavMaxIndex, b.wavMaxIndex);
    EXPECT_EQ(a.bmpMaxIndex, b.bmpMaxIndex);
    for (int i = 0; i < kIndexCount; i++) {
        EXPECT_EQ(a.wavNames[i], b.wavNames[i]) << "#WAV " << i;
        EXPECT_EQ(a.bmpNames[i], b.bmpNames[i]) << "#BMP " << i;
        EXPECT_EQ(a.wavHandles[i] > 0, b.wavHandles[i] > 0) << "#WAV " << i;
        EXPECT_EQ(a.bmpHandles[i] > 0, b.bmpHandles[i] > 0) << "#BMP " << i;
    }
}

TEST_F(ChartTest, LfOnlyChartLoadsAsItsCrLfCopy) {
    for (const char* media : {"tone.wav", "tone.ogg", "back.bmp"}) {
        CopyFixture(media, std::string("song/") + media);
    }
    const std::vector<std::string> lines = RichChart();
    WriteFile("song/crlf.bms", ChartText(lines, "\r\n"));
    WriteFile("song/lf.bms", ChartText(lines, "\n"));
    ScriptSetKey(KeyZ, true);  // the summary returns at once

    auto crlf = std::make_unique<ChartData>();
    crlf->highSpeed = 1.3;
    ASSERT_EQ(LoadFile(*crlf, "song/crlf.bms", "song/"), 0);
    ChartData& lf = NewChart(1.3);
    ASSERT_EQ(LoadFile(lf, "song/lf.bms", "song/"), 0);

    // The CR LF copy is read as intended, so equal records mean a correct one.
    EXPECT_STREQ(crlf->title, "\x8B\xC8\x96\xBC  two ");
    EXPECT_EQ(crlf->laneNoteCount[1], 2 + 340 + 1);  // 340 from the long line's first piece
    EXPECT_EQ(crlf->bpmCount, 2);
    EXPECT_GT(crlf->wavHandles[1], 0);
    ExpectSameChart(*crlf, lf);
}

}  // namespace
