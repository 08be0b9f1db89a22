// text_colors.h -- the white of the play and result screens' texts, computed
// at program start-up before the kit runs.
#pragma once

extern const int playTextColor;
