// sdl_draw_list.h -- the draws of a pass, recorded as the game makes them and
// carried out on the back buffer at the present, so that a pass that draws
// exactly what the shown picture was drawn from leaves the window as it is.
#pragma once

// One recorded call. Every field is an int, so two calls compare with memcmp.
struct DrawCall {
    enum Kind : int { Clear, Image, Text };
    int kind = Clear;
    int handle = 0;                           // the image, or the font of a text
    int x = 0, y = 0, width = 0, height = 0;  // where it lands
    int transparent = 0;                      // image: transparency flag
    int colour = 0;                           // text
    int blendMode = 0, blendStrength = 0;
    int version = 0;                  // image: its picture's content version
    int textStart = 0, textSize = 0;  // text: its bytes in the pass's text store
};

// Records a draw of the pass; the back buffer changes when the pass is
// carried out. A call that does not fit is carried out at once, and such a
// pass is always presented.
void SdlRecordClear();
void SdlRecordImage(int image, int x, int y, int width, int height, int transparent, int version);
void SdlRecordText(int font, int x, int y, int colour, const char* text, int size);

// Carries out what is recorded but not yet on the back buffer. Called before
// anything a recorded call refers to changes or goes away, and before the
// back buffer is read.
void SdlFlushDraws();

// True when the pass since the last clear is the very one the window shows;
// the back buffer is then brought to that picture without rendering it again.
bool SdlKeepShownPicture();

// The window now shows the pass: the next pass is compared with it.
void SdlPassShown();

// The window's picture may be lost or stale (exposed, resized): the next
// present renders in full.
void SdlForgetShownPicture();

// Drops every recorded call (the kit shuts down).
void SdlDrawListStop();

// Carrying out one call (sdl_image_draw.cpp, sdl_text.cpp).
void SdlRenderImageCall(const DrawCall& call);
void SdlRenderTextCall(const DrawCall& call, const char* text);
