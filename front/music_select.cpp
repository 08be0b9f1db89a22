// music_select.cpp -- the selection screen: moving through the song list,
// setting the play options and starting a song.
#include "front/music_select_state.h"
#include "front/select_screen_draw.h"
#include "platform/kit.h"
#include "play/key_input.h"
#include "play/lane_cover.h"

namespace {

bool Pressed(const KeyInput& input, int code) { return input.holdFrames[code] == 1; }

// Applies the keys of the normal face in their fixed order. Returns true when
// V started the song under the cursor.
bool ApplySelectKeys(MusicSelectState& state, const KeyInput& input, bool& hiddenScreen) {
    if (Pressed(input, KeyLeftShift)) {
        state.selected += 1;
        if (state.selected > state.musicCount - 1) state.selected = 0;
    }
    if (Pressed(input, KeyLeftControl)) {
        state.selected -= 1;
        if (state.selected < 0) state.selected = state.musicCount > 0 ? state.musicCount - 1 : 0;
    }
    if (Pressed(input, KeyZ)) {
        state.highSpeed += 0.1;
        if (state.highSpeed >= 10.0) state.highSpeed = 10.0;
    }
    if (Pressed(input, KeyS)) {
        state.highSpeed -= 0.1;
        if (state.highSpeed < 0.1) state.highSpeed = 0.1;
    }
    if (Pressed(input, KeyX)) {
        state.laneCover += kLaneCoverStep;
        if (state.laneCover >= kLaneCoverClosed) state.laneCover = kLaneCoverClosed;
    }
    if (Pressed(input, KeyD)) {
        state.laneCover -= kLaneCoverStep;
        if (state.laneCover <= kLaneCoverOpen) state.laneCover = kLaneCoverOpen;
    }
    if (Pressed(input, KeyC)) {
        state.gaugeType -= 1;
        if (state.gaugeType < 0) state.gaugeType = Easy;
    }
    if (Pressed(input, KeyV)) return true;
    if (Pressed(input, KeyF5)) hiddenScreen = true;
    return false;
}

// The hidden-option face reads only its three switches and F5.
void ApplyHiddenKeys(MusicSelectState& state, const KeyInput& input, bool& hiddenScreen) {
    if (Pressed(input, KeyZ)) state.laneLines = !state.laneLines;
    if (Pressed(input, KeyX)) state.lasers = !state.lasers;
    if (Pressed(input, KeyC)) state.djAuto = !state.djAuto;
    if (Pressed(input, KeyF5)) hiddenScreen = false;
}

}  // namespace

int MusicSelectState::RunMusicSelect() {
    const int titleFont = CreateFontToHandle("MS UI Gothic", 30, -1, 34, -1, -1, 0, -1);
    // Fresh every time the screen opens: a key still held from the result
    // screen counts as pressed in the first pass.
    KeyInput keyInput;
    bool hiddenScreen = false;

    // A re-read list may have become shorter than the cursor: bring it back
    // to the last song, so the player never sees or starts a song that has
    // left the list.
    if (selected > musicCount - 1) selected = musicCount > 0 ? musicCount - 1 : 0;
    if (selected < 0) selected = 0;

    if (KitProcessMessages() == 0) {
        for (;;) {
            KitPresent();
            KitClearScreen();
            PollInput(keyInput);
            if (!hiddenScreen) {
                DrawMusicSelectScreen(*this, titleFont);
                if (ApplySelectKeys(*this, keyInput, hiddenScreen)) break;
            } else {
                DrawHiddenOptionScreen(*this);
                ApplyHiddenKeys(*this, keyInput, hiddenScreen);
            }
            if (KitProcessMessages() != 0) break;
        }
    }

    chosenFolder = musicEntries[selected].folder;
    chosenChartFile = musicEntries[selected].chartFile;
    KitDeleteFont(titleFont);
    KitPresent();
    KitClearScreen();
    return 0;
}
