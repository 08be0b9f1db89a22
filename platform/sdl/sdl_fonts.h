// sdl_fonts.h -- the SDL kit's font table, as its text drawing sees it.
#pragma once

#include <SDL_ttf.h>

// The font behind handle, or null; antiAliased tells how to render it.
TTF_Font* SdlFindFont(int handle, bool* antiAliased);

// The handle of the default font (made on first use after its face, type or
// the kit changed), or -1 when no font can be opened.
int SdlDefaultFont();
