// music_select_state.h -- the song list and the play options, kept by the
// main loop for the whole run.
#pragma once

#include <string>

#include "play/gauge_state.h"
#include "play/lane_cover.h"

constexpr int kMaxMusicEntries = 256;

// One song of "files/music.txt": four lines, bytes as they stand.
struct MusicEntry {
    std::string folder;
    std::string chartFile;
    std::string title;
    std::string difficulty;
};

struct MusicSelectState {
    int musicListFile = 0;
    int musicCount = 0;
    MusicEntry musicEntries[kMaxMusicEntries];
    int selected = 0;
    bool laneLines = true;
    bool lasers = true;
    bool djAuto = false;
    std::string chosenFolder;
    std::string chosenChartFile;
    double highSpeed = 1.3;
    int laneCover = kLaneCoverOpen;
    int gaugeType = Easy;

    // Reads "files/music.txt" into the song list.
    void LoadMusicList();

    // Runs the selection screen until a song is started or the window is
    // closed. Returns 0.
    int RunMusicSelect();
};
