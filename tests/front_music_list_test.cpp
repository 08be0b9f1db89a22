// front_music_list_test.cpp -- reading "files/music.txt" into the song list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "front/music_select_state.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"
#include "tests/front_temp_folder.h"

namespace {

// Every test starts from a reset script, a started kit, a new state and an empty working folder.
// ScriptReset runs before KitInit, so the kit's start-up calls are recorded on a clean record.
// folder_ is a member, so it is already in place when SetUp runs and LoadMusicList finds only what
// WriteList put there.
class MusicListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptReset();
        KitInit();
        state_ = std::make_unique<MusicSelectState>();
    }

    // The bytes go to disk unchanged, and the folder listings are forgotten, so a file written
    // after an earlier LoadMusicList is still found on the next reading.
    void WriteList(const std::string& bytes) { folder_.Write("files/music.txt", bytes); }

    // The slot is read directly rather than through musicCount, so the same check also reaches
    // slots that lie past the end of the list.
    void ExpectEntry(int slot, const std::string& folder, const std::string& chartFile,
                     const std::string& title, const std::string& difficulty) {
        const MusicEntry& entry = state_->musicEntries[slot];
        EXPECT_EQ(entry.folder, folder) << "slot " << slot;
        EXPECT_EQ(entry.chartFile, chartFile) << "slot " << slot;
        EXPECT_EQ(entry.title, title) << "slot " << slot;
        EXPECT_EQ(entry.difficulty, difficulty) << "slot " << slot;
    }

    TempWorkingFolder folder_;
    std::unique_ptr<MusicSelectState> state_;
};

TEST_F(MusicListTest, MissingOrEmptyFileGivesAnEmptyList) {
    // A stale count of 5 shows that a missing file resets the count to zero instead of leaving it
    // alone.
    state_->musicCount = 5;  // left over from an earlier reading
    state_->LoadMusicList();
    EXPECT_EQ(state_->musicCount, 0);
    // No file stays open after the reading, neither here nor after the empty file below.
    EXPECT_EQ(ScriptOpenFiles(), 0);

    WriteList("");
    state_->musicCount = 5;
    state_->LoadMusicList();
    EXPECT_EQ(state_->musicCount, 0);
    EXPECT_EQ(ScriptOpenFiles(), 0);
}

// Nine lines make two full groups of folder, chart file, title and difficulty, plus one stray
// line. Both slash kinds are kept as written.
TEST_F(MusicListTest, ReadsGroupsOfFourAndLeavesAnIncompleteGroupOut) {
    WriteList(MusicListText({"song1/", "a.bme", "First", "HYPER 7", "song2\\", "b.bms", "Second",
                             "ANOTHER 12", "song3/"}));
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 2);
    ExpectEntry(0, "song1/", "a.bme", "First", "HYPER 7");
    ExpectEntry(1, "song2\\", "b.bms", "Second", "ANOTHER 12");
    // The ninth line fills slot 2, which stays outside the list.
    EXPECT_EQ(state_->musicEntries[2].folder, "song3/");
    // No file stays open after this reading either.
    EXPECT_EQ(ScriptOpenFiles(), 0);
}

TEST_F(MusicListTest, KeepsBytesAsTheyStand) {
    // Shift-JIS title, blanks inside and at the ends, no CR LF on the last line.
    WriteList("my song /\r\n a.bme\r\n\x8B\xC8\x96\xBC 100%\r\nLV %d ");
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 1);
    // Only the CR LF pairs are removed. The leading blank of " a.bme", the trailing blank of "LV
    // %d " and the percent signs all remain, and the last line counts even without a line end.
    ExpectEntry(0, "my song /", " a.bme", "\x8B\xC8\x96\xBC 100%", "LV %d ");
}

// The blank line is read as a field, not skipped. Thirteen lines give three groups of four plus
// one, so slot 1 starts at the blank and every later field moves one place.
TEST_F(MusicListTest, BlankLineShiftsEveryLaterSong) {
    WriteList(MusicListText({"song1/", "a.bme", "First", "N", "", "song2/", "b.bme", "Second", "H",
                             "song3/", "c.bme", "Third", "A"}));
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 3);
    ExpectEntry(0, "song1/", "a.bme", "First", "N");
    ExpectEntry(1, "", "song2/", "b.bme", "Second");
    ExpectEntry(2, "H", "song3/", "c.bme", "Third");
    // The thirteenth line lands in slot 3, past musicCount 3.
    EXPECT_EQ(state_->musicEntries[3].folder, "A");
}

TEST_F(MusicListTest, LfAndMixedLineEndsListTheirSongs) {
    struct Case {
        const char* name;
        const char* text;
        const char* secondTitle;
    };
    const Case cases[] = {
        {"LF only", "song1/\na.bme\nFirst\nN\nsong2/\nb.bme\nSecond\nH\n", "Second"},
        // A list edited on two systems; a lone CR stays part of its field.
        {"mixed", "song1/\r\na.bme\nFirst\r\nN\nsong2/\nb.bme\r\nSe\rcond\nH", "Se\rcond"},
    };
    // One state serves both cases, so the second case also shows that a new reading overwrites the
    // slots of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList(c.text);
        state_->LoadMusicList();
        ASSERT_EQ(state_->musicCount, 2);
        ExpectEntry(0, "song1/", "a.bme", "First", "N");
        ExpectEntry(1, "song2/", "b.bme", c.secondTitle, "H");
    }
}

TEST_F(MusicListTest, LongLinesArriveInPiecesThatEachCount) {
    // 1,021 bytes arrive whole; 1,500 bytes come as 1,023 + 477 and take two
    // fields, so the song after them is read one line off.
    const std::string whole(1021, 'w');
    const std::string longLine(1500, 'x');
    // The split long line makes eight fields in all. Slot 0 is whole, a.bme, T, D, and slot 1 is
    // the two x pieces, b.bme, T2.
    WriteList(MusicListText({whole, "a.bme", "T", "D", longLine, "b.bme", "T2"}));
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 2);
    EXPECT_EQ(state_->musicEntries[0].folder, whole);
    ExpectEntry(1, std::string(1023, 'x'), std::string(477, 'x'), "b.bme", "T2");
}

// The same three-song file read twice gives the same list. A one-song file then rewrites only slot
// 0, while slots 1 and 2 keep the old songs outside musicCount 1.
TEST_F(MusicListTest, RereadingAfterRemovalKeepsOldSlotsOutsideTheList) {
    WriteList(MusicListText(
        {"s1/", "a.bme", "One", "N", "s2/", "b.bme", "Two", "H", "s3/", "c.bme", "Three", "A"}));
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 3);
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 3);
    ExpectEntry(2, "s3/", "c.bme", "Three", "A");

    WriteList(MusicListText({"s9/", "z.bme", "Nine", "X"}));
    state_->LoadMusicList();
    ASSERT_EQ(state_->musicCount, 1);
    ExpectEntry(0, "s9/", "z.bme", "Nine", "X");
    ExpectEntry(1, "s2/", "b.bme", "Two", "H");
    ExpectEntry(2, "s3/", "c.bme", "Three", "A");
}

TEST_F(MusicListTest, ListsTheFirst256SongsAndIgnoresTheRest) {
    // The count stops at kMaxMusicEntries for both 256 and 300 songs. For 300, songs 256 to 299
    // and the tail line never overwrite slot 255, and the file is still closed after the reading
    // stops early.
    for (int songs : {256, 300}) {
        std::string text;
        for (int i = 0; i < songs; ++i) {
            const std::string n = std::to_string(i);
            text += MusicListText({"s" + n + "/", n + ".bme", "Title " + n, "D" + n});
        }
        // The extra "tail/" line starts a further group past the limit, which must change nothing.
        text += "tail/\r\n";
        WriteList(text);
        state_->LoadMusicList();
        EXPECT_EQ(state_->musicCount, kMaxMusicEntries) << songs << " songs";
        ExpectEntry(255, "s255/", "255.bme", "Title 255", "D255");
        EXPECT_EQ(ScriptOpenFiles(), 0);
    }
}

}  // namespace
