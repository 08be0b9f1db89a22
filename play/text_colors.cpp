// text_colors.cpp -- the start-up colour of the play's texts; the kit computes
// colour codes without running, so it is ready before the entry.
#include "play/text_colors.h"

#include "platform/kit.h"

const int playTextColor = KitColor(255, 255, 255);
