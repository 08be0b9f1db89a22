// sdl_keymap.h -- SDL scancodes as the DirectInput key codes the game reads.
#pragma once

#include <SDL_scancode.h>

// The DirectInput code of the key, 0 for a key without one.
int SdlDirectInputCode(SDL_Scancode scancode);
