// play_frame_setup.h -- the densest chart the tables allow and one frame of
// its play, shared by the play-frame benchmarks of both kits.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "chart/chart_data.h"
#include "platform/kit.h"
#include "play/gauge_state.h"
#include "play/play.h"
#include "play/play_state.h"

// Runs in the play tests' fixture folder, so that the note images and the skin
// load (VINDARO_SOURCE_DIR names the repository; else the working folder is
// taken to be it).
inline void EnterBenchFolder() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    const char* root = std::getenv("VINDARO_SOURCE_DIR");
    const std::string folder = std::string(root != nullptr ? root : ".") + "/tests/data/play";
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "no fixture folder %s: images will be missing\n", folder.c_str());
    }
}

struct PlayBench {
    std::unique_ptr<ChartData> chart = std::make_unique<ChartData>();
    std::unique_ptr<GaugeState> gauge = std::make_unique<GaugeState>();
    std::unique_ptr<PlayState> state = std::make_unique<PlayState>();
    double startScroll = kJudgementLine;

    // Every lane full (10,000 notes each), 1,000 bar lines, full event lists;
    // with everything still ahead of the line every object goes to the kit.
    PlayBench() {
        ChartData& c = *chart;
        c.highSpeed = 1.0;
        c.scrollSpeed = 5.0;
        c.measure = kMaxMeasures - 1;
        for (int m = 0; m < kMaxMeasures; m++) c.noteRows[m].barPos = 1000 + 300 * m;
        for (int k = 0; k < kMaxNotesPerLane; k++) {
            for (int lane = 0; lane < kLaneCount; lane++) {
                c.noteRows[k].lanePos[lane] = 1000 + 30 * k + lane;
                c.keysound[k][lane] = static_cast<int16_t>(1 + k % 1295);
            }
        }
        for (int lane = 0; lane < kLaneCount; lane++) c.laneNoteCount[lane] = kMaxNotesPerLane;
        c.noteTotal = c.totalNotes = kLaneCount * kMaxNotesPerLane;
        for (int i = 0; i < kMaxBgmEvents; i++) c.bgmEvents[i] = {1000 + 73 * i, 1 + i % 1295};
        for (int i = 0; i < kMaxBgaEvents; i++) c.bgaEvents[i] = {1000 + 73 * i, 1};
        for (int i = 0; i < kMaxBpmEvents; i++) c.bpmEvents[i] = {1000.0 + 150 * i, 240.0};
        c.bgmCount = kMaxBgmEvents;
        c.bgaCount = kMaxBgaEvents;
        c.bpmCount = kMaxBpmEvents;
        c.bmpHandles[1] = KitLoadImage("song/back.png", 0);
        c.wavHandles[1] = KitLoadSound("song/kick.wav", 3, -1);
        std::snprintf(c.title, sizeof c.title, "%s", "Densest Chart");

        gauge->SetUpGauge(Easy, 0, c.noteTotal);
        PlayState& s = *state;
        LoadPlaySkin(s);
        s.djAuto = true;
        s.laneCoverY = -200;
    }

    ~PlayBench() {
        ReleasePlaySkin(*state);
        KitDeleteAllSounds();
    }

    // Back to the scroll position the frames start from, every lane and event
    // index at its start, so that every iteration does the same work.
    void Rewind(double scroll) {
        chart->scrollPos = scroll;
        chart->scrollSpeed = 5.0;
        PlayState& s = *state;
        s.passedNotes = 0;
        s.bgmIndex = 0;
        s.bgaIndex = -1;
        s.bpmIndex = 0;
        for (int lane = 0; lane < kLaneCount; lane++) s.passIndex[lane] = s.judgeIndex[lane] = 0;
    }

    // One frame's work, without the pacing wait and the present.
    void Frame() {
        AdvanceBga(*chart, *state);
        DrawPlayScreen(*chart, *state, *gauge);
        JudgeLanes(*chart, *state, *gauge);
        StartBgmGroup(*chart, *state);
        ApplyTempoEvent(*chart, *state);
        MoveLaneCover(*state);
        AdvanceScroll(*chart);
        UpdateEndOfChart(*chart, *state);
    }
};
