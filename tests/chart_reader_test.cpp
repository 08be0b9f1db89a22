// chart_reader_test.cpp -- the second pass over a chart: header lines,
// definitions, channel lines and the order and limits of what it stores.
#include <string>
#include <vector>

#include "chart_test_support.h"

namespace {

using chart_test::ChartTest;
using chart_test::HighSpeedStepsDown;
using chart_test::LanePositions;

// Each case reads its lines into a fresh chart and checks all four header texts; a text that no
// line sets stays "Unknown". A key counts only in upper case and when a space or the line end
// follows it: a tab, an extra letter or a lower-case key sets nothing. Only the one blank after
// the key is dropped, so "#TITLE  two blanks  " keeps one leading blank and both trailing ones,
// while blanks before the '#' are skipped. A later line for the same key replaces the earlier
// text.
TEST_F(ChartTest, HeaderLines) {
    struct Case {
        std::vector<std::string> lines;
        const char* genre;
        const char* title;
        const char* artist;
        const char* subtitle;
    };
    const Case cases[] = {
        {{"#GENRE Trance", "#TITLE Song", "#ARTIST Me", "#SUBTITLE [A]"},
         "Trance",
         "Song",
         "Me",
         "[A]"},
        {{"#TITLE  two blanks  "}, "Unknown", " two blanks  ", "Unknown", "Unknown"},
        {{"#TITLE"}, "Unknown", "", "Unknown", "Unknown"},
        {{"#TITLE "}, "Unknown", "", "Unknown", "Unknown"},
        {{"#TITLE\tTabbed"}, "Unknown", "Unknown", "Unknown", "Unknown"},
        {{"   #TITLE Indented"}, "Unknown", "Indented", "Unknown", "Unknown"},
        {{"#title lower", "#TITLEX no"}, "Unknown", "Unknown", "Unknown", "Unknown"},
        {{"#TITLE First", "#TITLE Second"}, "Unknown", "Second", "Unknown", "Unknown"},
        {{"#TITLE a:b #c", "#GENRE 50% %s"}, "50% %s", "a:b #c", "Unknown", "Unknown"},
        {{"#TITLE 曲名　です"}, "Unknown", "曲名　です", "Unknown", "Unknown"},
        // An LF alone ends a line as CR LF does; a CR alone stays in it.
        {{"#TITLE a\n#GENRE b"}, "b", "a", "Unknown", "Unknown"},
        {{"#TITLE a\rb"}, "Unknown", "a\rb", "Unknown", "Unknown"},
    };
    // A new chart for each case keeps the texts of one case out of the next, and the first line of
    // the case labels any failure.
    for (const Case& c : cases) {
        ChartData& chart = NewChart();
        ReadLines(chart, c.lines);
        EXPECT_STREQ(chart.genre, c.genre) << c.lines[0];
        EXPECT_STREQ(chart.title, c.title) << c.lines[0];
        EXPECT_STREQ(chart.artist, c.artist) << c.lines[0];
        EXPECT_STREQ(chart.subtitle, c.subtitle) << c.lines[0];
    }
}

// The stored text holds at most 511 bytes, and the cut falls before a two-byte character that
// would not fit whole. 600 ASCII bytes keep 511. 300 two-byte characters keep 255 of them, which
// is 510 bytes. With one ASCII byte in front, the pairs end exactly at byte 511, so all 511 bytes
// stay.
TEST_F(ChartTest, LongHeaderTextKeepsWholeCharactersWithin511Bytes) {
    // The expected cuts depend on this literal being two bytes in the source encoding, and the
    // assert stops the test if it is not.
    const std::string wide = "あ";  // two bytes in Shift-JIS
    ASSERT_EQ(wide.size(), 2u);
    std::string ascii(600, 'x');
    std::string evenWide;
    for (int i = 0; i < 300; i++) evenWide += wide;
    std::string oddWide = "y" + evenWide;
    ChartData& chart = NewChart();
    ReadLines(chart, {"#TITLE " + ascii, "#GENRE " + evenWide, "#ARTIST " + oddWide});
    EXPECT_EQ(std::string(chart.title), ascii.substr(0, 511));
    // 255 characters fit; the 256th would need bytes 511 and 512.
    EXPECT_EQ(std::string(chart.genre), evenWide.substr(0, 510));
    EXPECT_EQ(std::string(chart.artist), oddWide.substr(0, 511));
}

TEST_F(ChartTest, TotalAndBpmHeaders) {
    struct Case {
        const char* line;
        double highSpeed;
        int total, bpmShown;
        double scrollSpeed;
    };
    // The expected scroll speed is 300 / (14400 / BPM) times the hi-speed: 150 at 1.3 gives 300 /
    // 96 = 3.125, and times 1.3 that is 4.0625. The shown BPM is the header value truncated to an
    // int and held at 2147483647 when larger, and #BPM 0 gives speed 0. #TOTAL takes the leading
    // integer, so "abc" gives 0 and "-12x" gives -12. An unknown key such as #COMMENT changes none
    // of the three.
    const Case cases[] = {
        {"#BPM 150", 1.3, 0, 150, 4.0625},
        {"#BPM 150.9", 1.3, 0, 150, 4.0625},
        {"#BPM 0", 1.3, 0, 0, 0.0},
        {"#BPM 120", 1.0, 0, 120, 2.5},
        // 300 / (14400 / 84) = 300 / 171.42857142857142 = 1.7500000000000002,
        // times 0.9999999999999999 (1.3 less three steps of 0.1) is 1.75;
        // 300 * 84 / 14400 first would give 1.7499999999999998.
        {"#BPM 84", HighSpeedStepsDown(3), 0, 84, 1.75},
        {"#BPM 99999999999", 1.0, 0, 2147483647, 300.0 / (14400.0 / 2147483647.0)},
        {"#TOTAL 250", 1.0, 250, 0, 0.0},
        {"#TOTAL abc", 1.0, 0, 0, 0.0},
        {"#TOTAL -12x", 1.0, -12, 0, 0.0},
        {"#COMMENT 1", 1.0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(c.highSpeed);
        ReadLines(chart, {c.line});
        EXPECT_EQ(chart.gaugeTotal, c.total) << c.line;
        EXPECT_EQ(chart.bpmShown, c.bpmShown) << c.line;
        EXPECT_EQ(chart.scrollSpeed, c.scrollSpeed) << c.line;
        EXPECT_EQ(chart.bpmCount, 0) << c.line;  // the header tempo is no event
    }
}

// A definition needs a two-character base-36 index in upper case; a lower-case key or index, or a
// one-character index followed by a blank, defines nothing. A WAV name is the folder joined with
// the file name, then shortened by its last four characters. So "kick.wav" becomes
// "files/song/kick", and with no file name the cut takes "ong/" off the folder. A BMP name keeps
// the whole file name. A second definition of one index replaces the first, blanks inside a name
// stay, and each maximum is the highest index defined.
TEST_F(ChartTest, WavAndBmpDefinitions) {
    ChartData& chart = NewChart();
    ReadLines(chart,
              {"#WAV01 kick.wav", "#WAV0Z snare.ogg", "#WAVZZ last.wav", "#wav02 lower.wav",
               "#WAVzz lower.wav", "#WAV1 short.wav", "#WAV05 first.wav", "#WAV05 second.wav",
               "#WAV03 a b.wav", "#WAV04", "#BMP01 back.bmp", "#BMP02", "#BMPZY movie.mpg",
               "#BMP03 one.bmp", "#BMP03 two.bmp"},
              "files/song/");
    EXPECT_EQ(chart.wavNames[1], "files/song/kick");
    EXPECT_EQ(chart.wavNames[35], "files/song/snare");
    // Index "ZZ" is 35 * 36 + 35 = 1295, the highest; "0Z" is 35 and "01" is 1.
    EXPECT_EQ(chart.wavNames[1295], "files/song/last");
    // "#wav02" with its lower-case key and "#WAVzz" with its lower-case index are both skipped, so
    // slot 2 stays empty and ZZ keeps "last".
    EXPECT_EQ(chart.wavNames[2], "");
    EXPECT_EQ(chart.wavNames[5], "files/song/second");
    EXPECT_EQ(chart.wavNames[3], "files/song/a b");
    EXPECT_EQ(chart.wavNames[4], "files/s");  // the cut reaches into the folder
    EXPECT_EQ(chart.wavMaxIndex, 1295);
    EXPECT_EQ(chart.bmpNames[1], "files/song/back.bmp");
    EXPECT_EQ(chart.bmpNames[2], "files/song/");
    EXPECT_EQ(chart.bmpNames[3], "files/song/two.bmp");
    EXPECT_EQ(chart.bmpNames[1294], "files/song/movie.mpg");
    EXPECT_EQ(chart.bmpMaxIndex, 1294);
}

TEST_F(ChartTest, HighestIndicesNeverFallAndShortNamesLoadNothing) {
    ChartData& chart = NewChart();
    ReadLines(
        chart,
        {"#WAV10 a.wav", "#WAV02 b.wav", "#BMP10 a.bmp", "#BMP02 b.bmp", "#WAV07 abc", "#WAV08 a"},
        "");
    // Index "10" is 36; the later "02" fills slot 2 but leaves both maxima at 36.
    EXPECT_EQ(chart.wavMaxIndex, 36);
    EXPECT_EQ(chart.bmpMaxIndex, 36);
    EXPECT_EQ(chart.wavNames[2], "b");
    // With the empty folder, "abc" and "a" are shorter than the four characters the cut removes,
    // and these slots stay empty.
    EXPECT_EQ(chart.wavNames[7], "");  // fewer than four characters in all
    EXPECT_EQ(chart.wavNames[8], "");
}

// The notes of lane 1 for one channel 11 data text in measure 001, at
// hi-speed 1.0 (measure 1 starts at 300).
TEST_F(ChartTest, ChannelDataPairs) {
    struct Case {
        const char* data;
        std::vector<int> positions;
        std::vector<int> keysounds;
    };
    // A data text of length L holds L / 2 pairs, with any odd last character dropped, and pair j
    // of n lies at the measure start plus 300 * j / n at hi-speed 1.0. "00" and pairs that are no
    // index still count in n but place nothing. In "01000200" the 02 is pair 2 of 4 and lands at
    // 300 + 150 = 450. In "0101  " the blank pair makes n = 3, which puts the second 01 at 400.
    const Case cases[] = {
        {"0101", {300, 450}, {1, 1}},
        {"01000200", {300, 450}, {1, 2}},
        {"0101 ", {300, 450}, {1, 1}},
        {"0101  ", {300, 400}, {1, 1}},  // three pairs with the blanks
        {"010", {300}, {1}},
        {"0", {}, {}},
        {"", {}, {}},
        {"0a01", {450}, {1}},
        {"ZZ0Z", {300, 450}, {1295, 35}},
        {"01:02", {300}, {1}},  // ':0' is no index, '2' alone is dropped
        {"  01", {450}, {1}},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(1.0);
        ReadLines(chart, {std::string("#00111:") + c.data});
        EXPECT_EQ(LanePositions(chart, 1), c.positions) << c.data;
        std::vector<int> keysounds;
        // keysound is indexed first by the note's row within its lane and then by the lane.
        for (int k = 0; k < chart.laneNoteCount[1]; k++) keysounds.push_back(chart.keysound[k][1]);
        EXPECT_EQ(keysounds, c.keysounds) << c.data;
    }
}

TEST_F(ChartTest, ChannelTable) {
    struct Case {
        const char* channel;
        int lane;  // -1: no note
        int bgm, bga, bpm;
    };
    // Channels 11 to 15 fill lanes 1 to 5, 16 fills lane 0, and 18 and 19 fill lanes 6 and 7; 17
    // places no note. Channels 01 and 1A add a BGM event, 04 a BGA event and 03 a tempo event;
    // every other channel here, "-1" included, adds nothing.
    const Case cases[] = {
        {"11", 1, 0, 0, 0},  {"12", 2, 0, 0, 0},  {"13", 3, 0, 0, 0},  {"14", 4, 0, 0, 0},
        {"15", 5, 0, 0, 0},  {"16", 0, 0, 0, 0},  {"18", 6, 0, 0, 0},  {"19", 7, 0, 0, 0},
        {"17", -1, 0, 0, 0}, {"01", -1, 1, 0, 0}, {"1A", -1, 1, 0, 0}, {"04", -1, 0, 1, 0},
        {"03", -1, 0, 0, 1}, {"02", -1, 0, 0, 0}, {"05", -1, 0, 0, 0}, {"09", -1, 0, 0, 0},
        {"10", -1, 0, 0, 0}, {"0A", -1, 0, 0, 0}, {"D1", -1, 0, 0, 0}, {"00", -1, 0, 0, 0},
        {"21", -1, 0, 0, 0}, {"99", -1, 0, 0, 0}, {"-1", -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart(1.0);
        // "0012" has two pairs, so "12" is pair 1 of 2 in measure 2, at 600 + 150 = 750 at
        // hi-speed 1.0; as a base-36 index it is 1 * 36 + 2 = 38.
        ReadLines(chart, {std::string("#002") + c.channel + ":0012"});
        int notes = 0;
        for (int lane = 0; lane < kLaneCount; lane++) notes += chart.laneNoteCount[lane];
        EXPECT_EQ(notes, c.lane >= 0 ? 1 : 0) << c.channel;
        if (c.lane >= 0) {
            EXPECT_EQ(LanePositions(chart, c.lane), std::vector<int>{750}) << c.channel;
            EXPECT_EQ(chart.keysound[0][c.lane], 38) << c.channel;
        }
        EXPECT_EQ(chart.bgmCount, c.bgm) << c.channel;
        EXPECT_EQ(chart.bgaCount, c.bga) << c.channel;
        EXPECT_EQ(chart.bpmCount, c.bpm) << c.channel;
        if (c.bgm) {
            EXPECT_EQ(chart.bgmEvents[0].pos, 750);
            EXPECT_EQ(chart.bgmEvents[0].wav, 38);
        }
        if (c.bga) {
            EXPECT_EQ(chart.bgaEvents[0].bmp, 38);
        }
        if (c.bpm) {
            EXPECT_EQ(chart.bpmEvents[0].bpm, 18.0);  // hexadecimal 12
        }
        // Even a channel that stores nothing still sets the measure to the one on its line.
        EXPECT_EQ(chart.measure, 2) << c.channel;
    }
}

TEST_F(ChartTest, TempoChannels) {
    ChartData& chart = NewChart(1.0);
    // Channel 08 takes the value that #BPMxx holds when its line is read, so one index gives 180,
    // 0 and 200 in measures 3, 4 and 5. A value of 0 is still stored as an event, and index 0Z
    // gives 95.
    ReadLines(chart, {"#00103:780G0aFF", "#00208:01", "#BPM01 180", "#00308:0102", "#BPM01 0",
                      "#00408:01", "#BPM01 200", "#BPM0Z 95", "#00508:010Z"});
    // Channel 03 in hexadecimal; 0G and 0a are invalid. The 08 object of
    // measure 2 comes before any #BPM01 and is dropped, as is 02 in measure 3.
    struct Event {
        double pos, bpm;
    };
    // On channel 03, "78" is 7 * 16 + 8 = 120 at pair 0 of 4, position 300, and "FF" is 255 at
    // pair 3, 300 + 225 = 525. "0Z" is pair 1 of 2 in measure 5, so 1500 + 150 = 1650.
    const Event expected[] = {{300, 120}, {525, 255},  {900, 180},
                              {1200, 0},  {1500, 200}, {1650, 95}};
    ASSERT_EQ(chart.bpmCount, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(chart.bpmEvents[i].pos, expected[i].pos) << i;
        EXPECT_EQ(chart.bpmEvents[i].bpm, expected[i].bpm) << i;
    }
    // The slot after the last event stays zero.
    EXPECT_EQ(chart.bpmEvents[6].bpm, 0.0);
    EXPECT_EQ(chart.bpmEvents[6].pos, 0.0);
}

TEST_F(ChartTest, MeasureIsTheLastChannelLines) {
    struct Case {
        std::vector<std::string> lines;
        int measure;
    };
    // The measure comes from the last line that reads as a channel line, whatever its data. An
    // empty data text, channel 02 or a missing ':' still set it, while a definition line or a
    // measure with a '-' leaves it at 50.
    const Case cases[] = {
        {{"#04011:01", "#00511:01"}, 5},
        {{"#05011:01", "#00111:"}, 1},
        {{"#05011:01", "#00102:0.5"}, 1},
        {{"#05011:01", "#00311"}, 3},
        {{"#05011:01", "#WAV01 a.wav"}, 50},
        {{"#05011:01", ":4-0111:01"}, 50},  // a signed measure: the line is ignored
    };
    for (const Case& c : cases) {
        ChartData& chart = NewChart();
        ReadLines(chart, c.lines);
        EXPECT_EQ(chart.measure, c.measure) << c.lines[1];
    }
}

TEST_F(ChartTest, LineKindsAndSeparators) {
    ChartData& chart = NewChart(1.0);
    ReadLines(chart, {
                         " #00111:01",      // indented channel line: second character is '#'
                         "  #WAV01 a.wav",  // indented definition: not one
                         ":1+0112:01",      // a leading ':' is skipped; "+01" is measure 1
                         "#00113::01",      // the data keeps its ':' - ":0" is invalid, "1" dropped
                         "#00114 x:01",     // characters after the channel are ignored
                         "#00115:01 02",    // blanks are characters: pairs 01, " 0", "2"
                         "#RANDOM 2",
                         "#IF 1",
                         "#00116:01",
                         "#ELSE",
                         "#00116:02",
                         "#ENDIF",
                         "#WAV02 b.wav",
                     });
    // Neither indented line stores anything, unlike the indented #TITLE in the header cases.
    EXPECT_EQ(chart.laneNoteCount[1], 0);
    EXPECT_EQ(chart.wavNames[1], "");
    EXPECT_EQ(LanePositions(chart, 2), std::vector<int>{300});
    EXPECT_EQ(chart.laneNoteCount[3], 0);
    EXPECT_EQ(LanePositions(chart, 4), std::vector<int>{300});
    // "01 02" is five characters and so two pairs: 01 at 300, and " 0", which is no index.
    EXPECT_EQ(LanePositions(chart, 5), std::vector<int>{300});
    // Every branch of #RANDOM is stored.
    EXPECT_EQ(LanePositions(chart, 0), (std::vector<int>{300, 300}));
    // Lane 0 holds both branches in file order, so its second row has the 02 of the ELSE branch.
    EXPECT_EQ(chart.keysound[1][0], 2);
    // The definition after #ENDIF is still read, and with an empty folder "b.wav" loses its last
    // four characters.
    EXPECT_EQ(chart.wavNames[2], "b");
}

TEST_F(ChartTest, ObjectsStayInFileOrder) {
    ChartData& chart = NewChart(1.0);
    ReadLines(chart, {"#00311:01", "#00111:02", "#00211:0003", "#00301:05", "#00101:06",
                      "#00304:07", "#00104:08"});
    // The rows of lane 1 follow the line order, not the positions: measure 3 at 900, measure 1 at
    // 300, then pair 1 of 2 in measure 2 at 750.
    EXPECT_EQ(LanePositions(chart, 1), (std::vector<int>{900, 300, 750}));
    EXPECT_EQ(chart.keysound[0][1], 1);
    EXPECT_EQ(chart.keysound[2][1], 3);
    ASSERT_EQ(chart.bgmCount, 2);
    EXPECT_EQ(chart.bgmEvents[0].pos, 900);  // sorted only by the media loading
    EXPECT_EQ(chart.bgaEvents[0].pos, 900);
    // BGA events likewise keep measure 3 ahead of measure 1.
    EXPECT_EQ(chart.bgaEvents[1].pos, 300);
}

TEST_F(ChartTest, PositionsUseTheLengthsOfTheWholeFile) {
    ChartData& chart = NewChart(1.3);
    // The length of measure 0 stands after the notes that depend on it.
    ReadLines(chart, {"#00011:0001", "#00111:01", "#00002:0.75"});
    // At hi-speed 1.3 a measure is 390 pixels, times 0.75 for measure 0. Pair 1 of 2 lies at
    // 146.25, so 146, and measure 1 starts at 292.5, so 292. Both positions use the 0.75 given on
    // the later line.
    EXPECT_EQ(LanePositions(chart, 1), (std::vector<int>{146, 292}));
}

TEST_F(ChartTest, ObjectsBeyondThePositionRangeAreDropped) {
    ChartData& chart = NewChart(1.0);
    ReadLines(chart, {"#00002:1e7", "#00011:0101", "#00111:01", "#00101:01", "#00216:01"});
    // At hi-speed 1.0, measure 0 with length 1e7 spans 3e9 pixels, so its pair 1 of 2 lies at
    // 1.5e9 and is kept. Every object of measures 1 and 2 would lie past 2147483647 and is
    // dropped: the lane-1 note, the BGM event and the lane-0 note of channel 16.
    EXPECT_EQ(LanePositions(chart, 1), (std::vector<int>{0, 1500000000}));
    EXPECT_EQ(chart.bgmCount, 0);
    EXPECT_EQ(chart.laneNoteCount[0], 0);
}

TEST_F(ChartTest, FullTablesDropTheObjectsPastTheirEnd) {
    // 1,000 pairs a line; 11 lines of notes, 5 of BGM and BGA, 3 of tempo.
    std::string pairs;
    // Each line has 1000 pairs, so pair j of measure m lies at 300 * m + 300 * j / 1000.
    for (int i = 0; i < 1000; i++) pairs += "01";
    std::vector<std::string> lines = {"#BPM01 150"};
    for (int m = 0; m < 11; m++) {
        char head[16];
        // For m = 0 this writes "#00111:", so the measures run from 1 to 11.
        std::snprintf(head, sizeof head, "#%03d11:", m + 1);
        lines.push_back(head + pairs);
        if (m < 5) {
            std::snprintf(head, sizeof head, "#%03d01:", m + 1);
            lines.push_back(head + pairs);
            std::snprintf(head, sizeof head, "#%03d04:", m + 1);
            lines.push_back(head + pairs);
        }
        if (m < 3) {
            std::snprintf(head, sizeof head, "#%03d08:", m + 1);
            lines.push_back(head + pairs);
        }
    }
    ChartData& chart = NewChart(1.0);
    ReadLines(chart, lines);
    // Lane 1 is offered 11,000 notes. The last kept one is pair 999 of measure 10, so ten full
    // lines fit, and it lies at 3000 + 299.7, truncated to 3299.
    EXPECT_EQ(chart.laneNoteCount[1], kMaxNotesPerLane);
    EXPECT_EQ(chart.bgmCount, kMaxBgmEvents);
    EXPECT_EQ(chart.bgaCount, kMaxBgaEvents);
    EXPECT_EQ(chart.bpmCount, kMaxBpmEvents);
    // The last kept note is pair 999 of measure 10.
    EXPECT_EQ(chart.noteRows[kMaxNotesPerLane - 1].lanePos[1], 10 * 300 + 299);
    // Every tempo event uses index 01, which the first line defines as 150.
    EXPECT_EQ(chart.bpmEvents[kMaxBpmEvents - 1].bpm, 150.0);
    // Notes past the end of lane 1 do not spill into lane 2.
    EXPECT_EQ(chart.laneNoteCount[2], 0);
}

TEST_F(ChartTest, LongLinesArriveInPieces) {
    // A 3,000-byte channel line: the second piece is a line of its own and,
    // starting with "01", is no channel line.
    std::string data;
    // 1496 pairs give 2992 data bytes, or 2999 with the seven-byte head.
    for (int i = 0; i < 1496; i++) data += "01";
    ChartData& chart = NewChart(1.0);
    ReadLines(chart, {"#00111:" + data, "#TITLE after"});
    // The first piece holds 2,047 bytes: 7 of head and 2,040 of data.
    EXPECT_EQ(chart.laneNoteCount[1], 1020);
    // With 1020 pairs, pair 1 lies at 300 + 300 / 1020, and integer division makes the offset 0.
    EXPECT_EQ(chart.noteRows[1].lanePos[1], 300 + 300 / 1020);
    // The line after the long one is still read as its own header line.
    EXPECT_STREQ(chart.title, "after");
}

TEST_F(ChartTest, MissingFileReadsAsEmpty) {
    ChartData& chart = NewChart();
    FirstPass(chart, "missing.bms");
    // KitOpenFile returns 0 for the missing file, and reading lines from that handle leaves the
    // defaults: title "Unknown" and no WAV index.
    int file = KitOpenFile("missing.bms", 0);
    EXPECT_EQ(file, 0);
    ReadChartLines(chart, file, "");
    EXPECT_STREQ(chart.title, "Unknown");
    EXPECT_EQ(chart.wavMaxIndex, 0);
}

}  // namespace
