// script_window.cpp -- the scripted kit's window, life cycle and drawing
// settings: nothing is shown, everything is remembered.
#include "platform/kit.h"
#include "platform/scripted/script_state.h"

int ChangeWindowMode(int windowed) {
    RecordCall(ScriptOp::WindowMode).a = windowed;
    Script().windowed = windowed;
    return 0;
}

int KitSetWindowTitle(const char* title) {
    Script().windowTitle = title != nullptr ? title : "";
    RecordCall(ScriptOp::WindowTitle).text = Script().windowTitle;
    return 0;
}

// Every start is recorded, also one that finds the kit running: the game's
// entry starts it twice, the second time as its test of start-up.
int KitInit(void) {
    ScriptState& s = Script();
    ScriptCall& call = RecordCall(ScriptOp::Init);
    if (s.running) {
        call.b = 1;
        return 0;
    }
    if (s.failInit) {
        call.live = false;
        call.a = -1;
        return -1;
    }
    s.running = true;
    s.ended = false;
    return 0;
}

int KitEnd(void) {
    ScriptState& s = Script();
    RecordCall(ScriptOp::End);
    s.running = false;
    s.ended = true;
    return 0;
}

int KitSetAlwaysRun(int on) {
    RecordCall(ScriptOp::AlwaysRun).a = on;
    Script().alwaysRun = on;
    return 0;
}

int KitSetDrawTarget(int target) {
    ScriptCall& call = RecordCall(ScriptOp::DrawTarget);
    call.a = target;
    call.live = target == KitBackBuffer;
    if (!call.live) return -1;
    Script().drawTarget = target;
    return 0;
}

int KitPresent(void) {
    RecordCall(ScriptOp::Present);
    ScriptAdvanceMillis(Script().presentMillis);
    return 0;
}

int KitClearScreen(void) {
    RecordCall(ScriptOp::Clear);
    return 0;
}

int KitColor(int red, int green, int blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

int KitSetBlendMode(int mode, int strength) {
    ScriptState& s = Script();
    ScriptCall& call = RecordCall(ScriptOp::SetBlendMode);
    call.blendMode = mode;
    call.blendStrength = strength;
    if (mode != KitBlendNone && mode != KitBlendAdd) {
        call.live = false;
        return -1;
    }
    s.blendMode = mode;
    s.blendStrength = strength < 0 ? 0 : strength > 255 ? 255 : strength;
    call.blendStrength = s.blendStrength;
    return 0;
}
