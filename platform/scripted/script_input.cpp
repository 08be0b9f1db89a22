// script_input.cpp -- the scripted kit's input and time: the keyboard, joypad
// and mouse as the script has them at the virtual clock's time.
#include <climits>

#include "platform/kit.h"
#include "platform/scripted/script_state.h"

namespace {

bool AnyKey(const ScriptInput& input) {
    for (bool down : input.keys)
        if (down) return true;
    return false;
}

int PadBits(const ScriptInput& input) { return Script().padAttached ? input.pad : 0; }

// Every joypad bit counts as joypad input, the stick's included.
bool AnyHeld(const ScriptInput& input, int mask) {
    return ((mask & InputKeyboard) != 0 && AnyKey(input)) ||
           ((mask & InputPad) != 0 && PadBits(input) != 0) ||
           ((mask & InputMouse) != 0 && input.mouse);
}

}  // namespace

int KitProcessMessages(void) { return ScriptWindowClosed() ? 1 : 0; }

int KitKeyState(char* keys) {
    if (keys == nullptr) return -1;
    const ScriptInput& input = CurrentInput();
    for (int i = 0; i < 256; ++i) keys[i] = input.keys[i] ? 1 : 0;
    return 0;
}

int KitPadState(int pad) {
    if (pad != 1) return 0;
    return PadBits(CurrentInput());
}

int KitAnyInput(int mask) { return AnyHeld(CurrentInput(), mask) ? 1 : 0; }

// Waits as 1 ms steps would, jumping over the steps in which the script
// changes nothing; the time limit closes the window, so the wait always ends.
int KitWaitKey(void) {
    const int allInput = InputKeyboard | InputPad | InputMouse;
    int start = ScriptMillis();
    int result = 0;
    while (!ScriptWindowClosed() && AnyHeld(CurrentInput(), allInput))
        ScriptSetMillis(NextChangeMillis());
    ScriptInput before = CurrentInput();
    while (!ScriptWindowClosed()) {
        ScriptSetMillis(NextChangeMillis());
        const ScriptInput& now = CurrentInput();
        if (ScriptWindowClosed()) break;
        int key = 0;
        for (int i = 1; i < 256 && key == 0; ++i)
            if (now.keys[i] && !before.keys[i]) key = i;
        if (key != 0) {
            result = key;
            break;
        }
        if ((PadBits(now) & ~PadBits(before)) != 0 || (now.mouse && !before.mouse)) {
            result = -1;
            break;
        }
        before = now;
    }
    ScriptCall& call = RecordCall(ScriptOp::WaitKey);
    call.a = result;
    call.millis = start;
    return result;
}

int KitMillis(void) { return ScriptMillis(); }

int KitWait(int ms) {
    ScriptCall& call = RecordCall(ScriptOp::Wait);
    call.a = ms;
    ScriptAdvanceMillis(ms);
    return 0;
}

void Sleep(unsigned int ms) {
    ScriptCall& call = RecordCall(ScriptOp::Sleep);
    int millis = ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
    call.a = millis;
    ScriptAdvanceMillis(millis);
}
