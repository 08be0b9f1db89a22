// kit_read_line_test.cpp -- line reading as the chart reader and the song list
// use it: line ends, long lines in pieces, double-byte characters kept whole.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "tests/kit_test_files.h"

namespace {

struct ReadLineCase {
    const char* name;
    std::string bytes;
    int bufferSize;
    std::vector<std::string> lines;  // what arrives before the end of the file
};

// ctest lists the case by its shape, not by its bytes.
void PrintTo(const ReadLineCase& c, std::ostream* out) {
    *out << c.bytes.size() << " bytes, buffer " << c.bufferSize << ", " << c.lines.size()
         << " lines";
}

std::string Run(char c, size_t count) { return std::string(count, c); }

// count lines of length bytes of c, as text with each line ended by end.
std::string FullLines(char c, size_t length, const std::string& end, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Run(c, length) + end;
    return text;
}

// The same lines as they arrive.
std::vector<std::string> Lines(char c, size_t length, int count) {
    return std::vector<std::string>(static_cast<size_t>(count), Run(c, length));
}

std::vector<std::string> Join(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// 亜 is 0x88 0x9F in Shift-JIS: its second byte also lies in the first-byte
// range, so a check of the last byte alone would cut the piece wrongly.
const std::string kKanji = "\x88\x9F";
// あ: 0x82 0xA0.
const std::string kHiragana = "\x82\xA0";

std::vector<ReadLineCase> Cases() {
    return {
        {"EmptyFile", "", 2048, {}},
        {"EmptyLine", "\r\n", 2048, {""}},
        {"EmptyLinesBetween", "a\r\n\r\nb\r\n", 2048, {"a", "", "b"}},
        {"Line2045Whole", Run('a', 2045) + "\r\nx", 2048, {Run('a', 2045), "x"}},
        // The CR LF of these two falls on the end of a full piece; the line
        // still arrives whole and no stray CR, LF or empty line follows.
        {"Line2046Whole", Run('b', 2046) + "\r\nx", 2048, {Run('b', 2046), "x"}},
        {"Line2047Whole", Run('c', 2047) + "\r\nx", 2048, {Run('c', 2047), "x"}},
        {"Line2048InTwoPieces", Run('d', 2048) + "\r\nx", 2048, {Run('d', 2047), "d", "x"}},
        {"Line5000InPieces",
         Run('e', 5000) + "\r\nx",
         2048,
         {Run('e', 2047), Run('e', 2047), Run('e', 906), "x"}},
        {"ExactTwoPiecesNoEmptyLine",
         Run('f', 4094) + "\r\nx",
         2048,
         {Run('f', 2047), Run('f', 2047), "x"}},
        {"DoubleByteAcrossBoundaryMovesToNextPiece",
         Run('g', 2046) + kHiragana + "h\r\n",
         2048,
         {Run('g', 2046), kHiragana + "h"}},
        {"DoubleByteEndingPieceExactlyStays",
         Run('g', 2045) + kKanji + kKanji + "\r\n",
         2048,
         {Run('g', 2045) + kKanji, kKanji}},
        {"DoubleBytesAllTheWay",
         [] {
             std::string s;
             for (int i = 0; i < 1500; ++i) s += kKanji;
             return s + "\r\n";
         }(),
         2048,
         {[] {
              std::string s;
              for (int i = 0; i < 1023; ++i) s += kKanji;
              return s;
          }(),
          [] {
              std::string s;
              for (int i = 0; i < 477; ++i) s += kKanji;
              return s;
          }()}},
        {"LfOnlyFile", "a\nbb\nccc\n", 2048, {"a", "bb", "ccc"}},
        {"MixedCrLfAndLf", "a\r\nb\nc\r\nd\ne", 2048, {"a", "b", "c", "d", "e"}},
        {"EmptyLineBetweenLfs", "a\n\nb\n", 2048, {"a", "", "b"}},
        {"LfFirst", "\n\r\nb", 2048, {"", "", "b"}},
        {"LoneCrStays", "a\rb\r\n", 2048, {"a\rb"}},
        {"LoneCrStaysInLfLine", "a\rb\nc\r", 2048, {"a\rb", "c\r"}},
        {"LfCrKeepsTheCrForTheNextLine", "a\n\rb\n", 2048, {"a", "\rb"}},
        // A lead byte before an LF is no character with it: the LF still
        // ends the line.
        {"LeadByteBeforeLf", "a\x88\nb", 2048, {"a\x88", "b"}},
        {"LfLine2047Whole", Run('c', 2047) + "\nx", 2048, {Run('c', 2047), "x"}},
        {"LfLine2048InTwoPieces", Run('d', 2048) + "\nx", 2048, {Run('d', 2047), "d", "x"}},
        {"LfLine5000InPieces",
         Run('e', 5000) + "\nx",
         2048,
         {Run('e', 2047), Run('e', 2047), Run('e', 906), "x"}},
        {"LfExactTwoPiecesNoEmptyLine",
         Run('f', 4094) + "\nx",
         2048,
         {Run('f', 2047), Run('f', 2047), "x"}},
        {"LfAfterDoubleByteEndingPiece",
         Run('g', 2045) + kKanji + "\nx",
         2048,
         {Run('g', 2045) + kKanji, "x"}},
        // The file is read ahead 64 KiB at a time: the CR is the last byte
        // of the first read and its LF the first of the next.
        {"CrLfAcrossReadAhead", FullLines('r', 2000, "\r\n", 32) + Run('q', 1471) + "\r\nx", 2048,
         Join(Lines('r', 2000, 32), {Run('q', 1471), "x"})},
        {"LfAcrossReadAhead", FullLines('r', 2000, "\n", 32) + Run('q', 1504) + "\nx", 2048,
         Join(Lines('r', 2000, 32), {Run('q', 1504), "x"})},
        {"CrCrLf", "a\r\r\nb", 2048, {"a\r", "b"}},
        {"CrAtEndOfFileStays", "a\r", 2048, {"a\r"}},
        {"LastLineWithoutCrLf", "a\r\nlast", 2048, {"a", "last"}},
        {"LoneCrEndingFullPieceStaysInIt",
         Run('h', 2046) + "\ri\r\n",
         2048,
         {Run('h', 2046) + "\r", "i"}},
        {"SongListBufferWhole", Run('s', 1021) + "\r\n", 1024, {Run('s', 1021)}},
        {"SongListBufferPieces", Run('s', 1030) + "\r\n", 1024, {Run('s', 1023), Run('s', 7)}},
        {"SongListLfLines",
         "song/\na.bme\n" + Run('s', 1023) + "\n",
         1024,
         {"song/", "a.bme", Run('s', 1023)}},
        {"JapaneseTitle", "曲名テスト\r\n★★★\r\n", 1024, {"曲名テスト", "★★★"}},
    };
}

class ReadLineTable : public testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTable, ReadsLinesAsTheGameExpects) {
    const ReadLineCase& c = GetParam();
    KitTempFolder folder;
    std::string path = folder.Write("lines.txt", c.bytes);
    int file = KitOpenFile(path.c_str(), 0);
    ASSERT_GT(file, 0);
    std::vector<char> buffer(static_cast<size_t>(c.bufferSize) + 16, 'Z');
    for (size_t i = 0; i < c.lines.size(); ++i) {
        int length = KitReadLine(buffer.data(), c.bufferSize, file);
        ASSERT_EQ(length, static_cast<int>(c.lines[i].size())) << "line " << i;
        EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(length)), c.lines[i])
            << "line " << i;
        EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0') << "line " << i;
        // Nothing is written past the buffer.
        EXPECT_EQ(buffer[static_cast<size_t>(c.bufferSize)], 'Z') << "line " << i;
    }
    EXPECT_LT(KitReadLine(buffer.data(), c.bufferSize, file), 0);
    EXPECT_LT(KitReadLine(buffer.data(), c.bufferSize, file), 0);
    KitCloseFile(file);
}

INSTANTIATE_TEST_SUITE_P(KitReadLine, ReadLineTable, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ReadLineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(KitReadLineHandles, HandlesThatNameNoOpenFileReadAsEnded) {
    char buffer[64];
    EXPECT_LT(KitReadLine(buffer, sizeof buffer, 0), 0);
    EXPECT_LT(KitReadLine(buffer, sizeof buffer, -1), 0);
    EXPECT_LT(KitReadLine(buffer, sizeof buffer, 1000000), 0);

    KitTempFolder folder;
    std::string path = folder.Write("a.txt", "one\r\ntwo\r\n");
    int file = KitOpenFile(path.c_str(), 0);
    ASSERT_GT(file, 0);
    ASSERT_EQ(KitReadLine(buffer, sizeof buffer, file), 3);
    KitCloseFile(file);
    EXPECT_LT(KitReadLine(buffer, sizeof buffer, file), 0);
    // Closing again, or closing 0, is harmless.
    KitCloseFile(file);
    KitCloseFile(0);
    KitCloseFile(-1);
}

TEST(KitReadLineHandles, OpenFilesKeepTheirOwnPlace) {
    KitTempFolder folder;
    std::string path = folder.Write("a.txt", "1\r\n2\r\n3\r\n");
    int first = KitOpenFile(path.c_str(), 0);
    int second = KitOpenFile(path.c_str(), 0);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_NE(first, second);
    char buffer[16];
    KitReadLine(buffer, sizeof buffer, first);
    KitReadLine(buffer, sizeof buffer, first);
    ASSERT_EQ(KitReadLine(buffer, sizeof buffer, second), 1);
    EXPECT_STREQ(buffer, "1");
    ASSERT_EQ(KitReadLine(buffer, sizeof buffer, first), 1);
    EXPECT_STREQ(buffer, "3");
    KitCloseFile(first);
    KitCloseFile(second);
}

TEST(KitReadLineHandles, FullTableRefusesThenRecovers) {
    KitTempFolder folder;
    std::string path = folder.Write("a.txt", "x");
    std::vector<int> handles;
    for (;;) {
        int file = KitOpenFile(path.c_str(), 0);
        if (file == 0) break;
        handles.push_back(file);
        ASSERT_LE(handles.size(), 100000u) << "the table never fills";
    }
    EXPECT_FALSE(handles.empty());
    KitCloseFile(handles.back());
    int again = KitOpenFile(path.c_str(), 0);
    EXPECT_GT(again, 0);
    KitCloseFile(again);
    for (size_t i = 0; i + 1 < handles.size(); ++i) KitCloseFile(handles[i]);
}

}  // namespace
