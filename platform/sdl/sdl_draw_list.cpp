// sdl_draw_list.cpp -- the draws of a pass, recorded, compared with those of
// the picture on the window, and carried out on the back buffer.
//
// The back buffer's picture is always the result of the calls recorded since
// the last clear: those carried out already, then the rest at the next flush.
// A standing screen draws the same calls pass after pass; its present then
// keeps the window's picture and renders nothing.
#include "platform/sdl/sdl_draw_list.h"

#include <cstring>

#include "platform/sdl/sdl_kit.h"

namespace {

// A pass of the play draws a few hundred calls; more are carried out at once.
constexpr int kMaxCalls = 4096;
constexpr int kTextBytes = 65536;

struct Pass {
    DrawCall calls[kMaxCalls];
    char text[kTextBytes];
    int count = 0;
    int textUsed = 0;
    bool complete = false;  // every call since the clear is recorded

    // Empties the pass; complete tells whether it can be compared.
    void Reset(bool isComplete) {
        count = 0;
        textUsed = 0;
        complete = isComplete;
    }
    void CopyFrom(const Pass& other) {
        memcpy(calls, other.calls, sizeof(DrawCall) * other.count);
        memcpy(text, other.text, other.textUsed);
        count = other.count;
        textUsed = other.textUsed;
        complete = other.complete;
    }
    bool Same(const Pass& other) const {
        return complete && other.complete && count == other.count && textUsed == other.textUsed &&
               memcmp(calls, other.calls, sizeof(DrawCall) * count) == 0 &&
               memcmp(text, other.text, textUsed) == 0;
    }
};

// The module's one record.
struct DrawListKit {
    Pass current;        // since the last clear
    Pass shown;          // what the window shows
    int carriedOut = 0;  // calls of current already on the back buffer
    // Something was drawn on the back buffer since the last present: it no
    // longer holds the shown picture, whatever the calls since the clear.
    bool drawnSincePresent = false;
    bool flushing = false;

    DrawListKit() { Reset(); }
    // As at start: nothing recorded, and no picture shown to compare with.
    void Reset() {
        current.Reset(true);
        shown.Reset(false);
        carriedOut = 0;
        drawnSincePresent = false;
        flushing = false;
    }
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
DrawListKit& Kit() {
    static DrawListKit* kit = new DrawListKit();
    return *kit;
}

void CarryOut(const DrawCall& call, const char* text) {
    Kit().drawnSincePresent = true;
    if (call.kind == DrawCall::Clear) {
        SDL_Renderer* renderer = SdlRenderer();
        if (renderer == nullptr) return;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    } else if (call.kind == DrawCall::Image) {
        SdlRenderImageCall(call);
    } else {
        SdlRenderTextCall(call, text + call.textStart);
    }
}

// Adds a call; one that does not fit is carried out at once, and the pass
// can no longer be compared.
void Add(const DrawCall& call, const char* text, int size) {
    DrawListKit& l = Kit();
    Pass& pass = l.current;
    if (pass.count == kMaxCalls || size > kTextBytes - pass.textUsed) {
        SdlFlushDraws();
        pass.Reset(false);
        l.carriedOut = 0;
        DrawCall alone = call;
        alone.textStart = 0;
        alone.textSize = size;
        CarryOut(alone, text);
        return;
    }
    DrawCall& added = pass.calls[pass.count++];
    added = call;
    if (text != nullptr) {
        added.textStart = pass.textUsed;
        added.textSize = size;
        memcpy(pass.text + pass.textUsed, text, size);
        pass.textUsed += size;
    }
}

// A draw of the kind at x, y under the blend mode in force.
DrawCall NewCall(int kind, int handle, int x, int y) {
    DrawCall call;
    call.kind = kind;
    call.handle = handle;
    call.x = x;
    call.y = y;
    call.blendMode = SdlBlendMode();
    call.blendStrength = SdlBlendStrength();
    return call;
}

}  // namespace

void SdlRecordClear() {
    DrawListKit& l = Kit();
    // Whatever was drawn since the last clear is covered: none of it needs
    // carrying out.
    l.current.Reset(true);
    l.carriedOut = 0;
    Add(DrawCall(), nullptr, 0);
}

void SdlRecordImage(int image, int x, int y, int width, int height, int transparent, int version) {
    DrawCall call = NewCall(DrawCall::Image, image, x, y);
    call.width = width;
    call.height = height;
    call.transparent = transparent != 0 ? 1 : 0;
    call.version = version;
    Add(call, nullptr, 0);
}

void SdlRecordText(int font, int x, int y, int colour, const char* text, int size) {
    DrawCall call = NewCall(DrawCall::Text, font, x, y);
    call.colour = colour;
    Add(call, text, size);
}

void SdlFlushDraws() {
    DrawListKit& l = Kit();
    if (l.flushing) return;
    l.flushing = true;
    for (; l.carriedOut < l.current.count; ++l.carriedOut) {
        CarryOut(l.current.calls[l.carriedOut], l.current.text);
    }
    l.flushing = false;
}

bool SdlKeepShownPicture() {
    DrawListKit& l = Kit();
    // Only a back buffer untouched since the last present still holds the
    // shown picture; one drawn on part-way (a readback, an image or a font
    // released mid-pass) is rendered in full.
    if (l.drawnSincePresent || !l.current.Same(l.shown)) return false;
    l.carriedOut = l.current.count;
    return true;
}

void SdlPassShown() {
    DrawListKit& l = Kit();
    l.shown.CopyFrom(l.current);
    l.drawnSincePresent = false;
}

void SdlForgetShownPicture() { Kit().shown.complete = false; }

void SdlDrawListStop() { Kit().Reset(); }
