// text_colors.cpp -- the start-up colours; the kit computes colour codes
// without running, so they are ready before the entry.
#include "play/text_colors.h"

#include "platform/kit.h"

const int playTextColor = KitColor(255, 255, 255);
const int selectTextColor = KitColor(255, 255, 255);
