// main_loop.cpp -- selection and play, over and over, until the window is
// closed.
#include "front/main_loop.h"

#include <memory>
#include <new>

#include "front/music_select_state.h"
#include "platform/kit.h"
#include "play/play.h"

void RunMainLoop() {
    // The list and the options live for the whole run, so the cursor and the
    // player's choices carry over from one play to the next.
    std::unique_ptr<MusicSelectState> state(new (std::nothrow) MusicSelectState);
    if (!state) return;

    while (KitProcessMessages() == 0) {
        state->LoadMusicList();
        state->RunMusicSelect();
        // Closing the window on the selection screen starts no play: loading
        // a chart nobody will see would only delay the end of the program.
        if (KitProcessMessages() != 0) break;
        PlayChart(state->laneCover, state->gaugeType, state->laneLines, state->lasers,
                  state->djAuto, state->chosenFolder, state->chosenChartFile, state->highSpeed);
    }
}
