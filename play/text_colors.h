// text_colors.h -- the white text colours, computed at program start-up before
// the kit runs.
#pragma once

// Texts of the play and result screens.
extern const int playTextColor;
// Texts of the selection and hidden-option screens.
extern const int selectTextColor;
