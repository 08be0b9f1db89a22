// script_draw.cpp -- the scripted kit's drawing of images and text, and its
// fonts: every draw is recorded in order.
#include <cstdarg>
#include <cstdio>

#include "platform/kit.h"
#include "platform/scripted/script_state.h"

// Records the call before checking the handle, so a draw with a released or unknown image still
// shows in the record with live false, and returns -1.
int KitDrawImage(int x, int y, int image, int transparent) {
    ScriptCall& call = RecordCall(ScriptOp::DrawImage);
    call.x = x;
    call.y = y;
    call.handle = image;
    call.transparent = transparent;
    call.live = LiveImage(image) != nullptr;
    return call.live ? 0 : -1;
}

// The rectangle goes into x, y (left, top) and x2, y2 (right, bottom); a dead handle is recorded
// and refused as in KitDrawImage.
int KitDrawImageStretched(int left, int top, int right, int bottom, int image, int transparent) {
    ScriptCall& call = RecordCall(ScriptOp::DrawImageStretched);
    call.x = left;
    call.y = top;
    call.x2 = right;
    call.y2 = bottom;
    call.handle = image;
    call.transparent = transparent;
    call.live = LiveImage(image) != nullptr;
    return call.live ? 0 : -1;
}

int KitDrawText(int x, int y, int colour, const char* format, ...) {
    ScriptCall& call = RecordCall(ScriptOp::DrawText);
    call.x = x;
    call.y = y;
    call.colour = colour;
    if (format == nullptr) {
        call.live = false;
        return -1;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measures on a copy, because args cannot be used again once a vsnprintf call has read it. For
    // "%d" with 42 the length is 2: text grows to 3 for the zero byte, then is cut back to 2. A
    // length of 0 or below leaves text empty.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        call.text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(call.text.data(), call.text.size(), format, args);
        call.text.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return 0;
}

// The font lands in both font and handle; edgeColour and vertical are kept in a and b. The call
// counts as live only with non-null text and a live font.
int KitDrawTextWithFont(int x, int y, const char* text, int colour, int font, int edgeColour,
                        int vertical) {
    ScriptCall& call = RecordCall(ScriptOp::DrawTextWithFont);
    call.x = x;
    call.y = y;
    call.colour = colour;
    call.font = font;
    call.handle = font;
    call.a = edgeColour;
    call.b = vertical;
    call.text = text != nullptr ? text : "";
    call.live = text != nullptr && LiveFont(font);
    return call.live ? 0 : -1;
}

// Only face, size and fontType are kept. Handles are kFontHandleBase plus a slot index. New slots
// are added until kMaxHandlesPerKind, then the lowest released slot is reused, and -1 comes back
// when every slot is live.
int CreateFontToHandle(const char* face, int size, int /*thickness*/, int fontType, int /*charSet*/,
                       int /*edgeSize*/, int /*italic*/, int /*handle*/) {
    ScriptState& s = Script();
    ScriptCall& call = RecordCall(ScriptOp::CreateFont);
    call.a = size;
    call.b = fontType;
    call.text = face != nullptr ? face : "";
    call.handle = -1;
    call.live = false;
    if (s.fonts.size() < static_cast<size_t>(kMaxHandlesPerKind)) {
        s.fonts.push_back(true);
        call.handle = kFontHandleBase + static_cast<int>(s.fonts.size()) - 1;
    } else {
        // Every handle number has been given: a released one is given again.
        for (size_t i = 0; i < s.fonts.size() && call.handle == -1; ++i) {
            if (s.fonts[i]) continue;
            s.fonts[i] = true;
            call.handle = kFontHandleBase + static_cast<int>(i);
        }
    }
    call.live = call.handle != -1;
    return call.handle;
}

int KitDeleteFont(int font) {
    ScriptCall& call = RecordCall(ScriptOp::DeleteFont);
    call.handle = font;
    call.live = LiveFont(font);
    if (!call.live) return -1;
    // Clearing the slot instead of erasing it keeps every other handle's index valid.
    Script().fonts[static_cast<size_t>(font - kFontHandleBase)] = false;
    return 0;
}

int KitSetDefaultFont(const char* face, int charSet) {
    Script().defaultFont = face != nullptr ? face : "";
    ScriptCall& call = RecordCall(ScriptOp::DefaultFont);
    call.a = charSet;
    call.text = Script().defaultFont;
    return 0;
}

int KitSetDefaultFontType(int fontType) {
    RecordCall(ScriptOp::DefaultFontType).a = fontType;
    Script().defaultFontType = fontType;
    return 0;
}

bool LiveFont(int handle) {
    const ScriptState& s = Script();
    // Handles below the base are refused before the subtraction, so the index cannot wrap around.
    if (handle < kFontHandleBase) return false;
    size_t index = static_cast<size_t>(handle - kFontHandleBase);
    return index < s.fonts.size() && s.fonts[index];
}
