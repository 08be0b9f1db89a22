// play_chart.cpp -- one play of a chart: loading, the skin, the frame loop at
// 60 frames per second, the result screen and the release of what the play
// created.
#include <memory>
#include <string>

#include "platform/kit.h"
#include "play/play.h"

namespace {
// Runs frames until Escape, a dead gauge or the closed window ends the play.
// A frame is drawn and presented before it is judged, so its judgement and
// events use the scroll position it showed.
void RunFrames(ChartData& chart, PlayState& state, GaugeState& gauge) {
    for (;;) {
        PollInput(state.keyInput);
        AdvanceBga(chart, state);
        DrawPlayScreen(chart, state, gauge);
        PaceFrame(state);
        KitPresent();
        KitClearScreen();
        JudgeLanes(chart, state, gauge);
        StartBgmGroup(chart, state);
        ApplyTempoEvent(chart, state);
        MoveLaneCover(state);
        AdvanceScroll(chart);
        if (state.keyInput.holdFrames[KeyEscape] == 1) {
            StopPlaySounds(chart, state);
            return;
        }
        UpdateEndOfChart(chart, state);
        if (gauge.dead) {
            StopPlaySounds(chart, state);
            return;
        }
        // A closed window stops no sound: the result screen deletes them all.
        if (KitProcessMessages() != 0) return;
    }
}
}  // namespace

void LoadPlaySkin(PlayState& state) {
    state.laneCoverImage = KitLoadImage("files/pic/lanecover.png", 0);
    state.frameImage = KitLoadImage("files/pic/frame.png", 0);
    state.whiteLedImage = KitLoadImage("files/pic/white_led.png", 0);
    state.blueLedImage = KitLoadImage("files/pic/blue_led.png", 0);
    state.laneImage = KitLoadImage("files/pic/lane.png", 0);
    state.scratchLaserImage = KitLoadImage("files/pic/scrlas.png", 0);
    state.blueLaserImage = KitLoadImage("files/pic/blas.png", 0);
    state.whiteLaserImage = KitLoadImage("files/pic/wlas.png", 0);
    state.barImage = KitLoadImage("files/pic/bar.png", 0);
    KitLoadImageGrid("files/pic/Kelvo blue.png", kEffectFrameCount, kEffectFrameCount, 1, 181, 192,
                     state.effectImages, 0);
}

void ReleasePlaySkin(const PlayState& state) {
    const int skin[] = {state.laneCoverImage, state.frameImage,      state.whiteLedImage,
                        state.blueLedImage,   state.laneImage,       state.scratchLaserImage,
                        state.blueLaserImage, state.whiteLaserImage, state.barImage};
    for (int image : skin) KitDeleteImage(image);
    for (int image : state.effectImages) KitDeleteImage(image);
}

int PlayChart(int laneCover, int gaugeType, bool laneLines, bool lasers, bool djAuto,
              std::string folder, std::string chartFile, double highSpeed) {
    auto chart = std::make_unique<ChartData>();
    auto gauge = std::make_unique<GaugeState>();

    const std::string path = folder + chartFile;
    // Every position of the chart is computed with the hi-speed.
    chart->highSpeed = highSpeed;

    auto state = std::make_unique<PlayState>();
    state->laneLines = laneLines;
    state->lasers = lasers;
    state->djAuto = djAuto;
    state->laneCoverY = laneCover;

    int file = KitOpenFile(path.c_str(), 0);
    ReadMeasureLengths(*chart, file);
    KitCloseFile(file);

    file = KitOpenFile(path.c_str(), 0);
    const int loaded = chart->LoadChart(file, folder.c_str());
    KitCloseFile(file);
    if (loaded != 0) {
        gauge.reset();
        chart.reset();
        return -1;
    }

    gauge->SetUpGauge(gaugeType, chart->gaugeTotal, chart->noteTotal);
    LoadPlaySkin(*state);

    // The window may have closed while the chart loaded: then no frame runs.
    if (KitProcessMessages() == 0) RunFrames(*chart, *state, *gauge);
    const int result = ShowResult(*chart, *state, *gauge);

    ReleasePlaySkin(*state);
    gauge.reset();
    chart.reset();
    return result;
}
