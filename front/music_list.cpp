// music_list.cpp -- reads "files/music.txt", four lines per song, into the
// song list.
#include "front/music_select_state.h"
#include "platform/kit.h"

void MusicSelectState::LoadMusicList() {
    musicCount = 0;
    char line[1024] = {};
    musicListFile = KitOpenFile("files/music.txt", 0);

    // Every line counts, blank ones included. Slots are overwritten in turn
    // and never emptied, so an incomplete last group stays outside the list.
    int field = 0;
    while (KitReadLine(line, sizeof line, musicListFile) >= 0) {
        // The list has 256 slots; the lines after the 256th song are ignored.
        if (musicCount >= kMaxMusicEntries) break;
        line[sizeof line - 1] = '\0';
        MusicEntry& entry = musicEntries[musicCount];
        std::string* const fields[4] = {&entry.folder, &entry.chartFile, &entry.title,
                                        &entry.difficulty};
        *fields[field] = line;
        if (field < 3) {
            ++field;
        } else {
            ++musicCount;
            field = 0;
        }
    }
    KitCloseFile(musicListFile);
}
