// key_input.cpp -- polls the keyboard and joypad 1 into one table of keys with
// hold counters, and tells the lanes' presses.
#include "play/key_input.h"

#include <cstdint>

#include "platform/kit.h"

namespace {

constexpr int PadButton(int n) { return PadButton0 << n; }

// The joypad inputs that stand for a key.
struct PadKey {
    int bit;
    int code;
};

constexpr PadKey kPadKeys[] = {
    {PadUp, KeyLeftShift}, {PadDown, KeyLeftControl}, {PadLeft, KeyZ},
    {PadButton(7), KeyS},  {PadButton(1), KeyX},      {PadButton(2), KeyD},
    {PadButton(4), KeyC},  {PadButton(3), KeyF},      {PadButton(6), KeyV},
};

// Escape needs both buttons at once, so that a stray touch never leaves a play.
constexpr int kEscapeButtons = PadButton(8) | PadButton(9);

}  // namespace

int PollInput(KeyInput& input) {
    KitKeyState(input.keyHeld);

    const int pad = KitPadState(1);
    for (const PadKey& pk : kPadKeys) {
        if (pad & pk.bit) input.keyHeld[pk.code] = 1;
    }
    if ((pad & kEscapeButtons) == kEscapeButtons) input.keyHeld[KeyEscape] = 1;

    // The count has no cap of its own; it stops at the largest 32-bit value so
    // that a hold of over a year never wraps round into a new press.
    for (int code = 0; code < 256; ++code) {
        int32_t& frames = input.holdFrames[code];
        if (!input.keyHeld[code]) {
            frames = 0;
        } else if (frames < INT32_MAX) {
            ++frames;
        }
    }
    return 0;
}

int IsLanePressed(const KeyInput& input, int lane) {
    if (lane < 0 || lane >= kLaneCount) return 0;
    if (input.holdFrames[kLaneKeys[lane]] == 1) return 1;
    if (lane == 0 && input.holdFrames[KeyLeftControl] == 1) return 1;
    return 0;
}
