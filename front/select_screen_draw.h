// select_screen_draw.h -- drawing of the selection screen's two faces.
#pragma once

#include "front/music_select_state.h"

// The white of every text of both faces, computed at program start-up before
// the kit runs.
extern const int selectTextColor;

// The normal face: the song under the cursor, the options and the help texts.
// The title goes in titleFont.
void DrawMusicSelectScreen(const MusicSelectState& state, int titleFont);

// The hidden-option face: the three switches, each shown as 0 or 1.
void DrawHiddenOptionScreen(const MusicSelectState& state);
