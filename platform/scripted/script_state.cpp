// script_state.cpp -- the scripted kit's clock, input script and call record,
// and the queries tests make of them.
#include "platform/scripted/script_state.h"

#include <algorithm>
#include <climits>

#include "platform/common/kit_files.h"
#include "platform/common/path_resolve.h"

namespace {

// Registered as the file observer. A handle of 0 records the open as not live.
void FileOpened(const char* path, int handle) {
    ScriptCall& call = RecordCall(ScriptOp::OpenFile);
    call.handle = handle;
    call.text = path;
    call.live = handle != 0;
}

// A close of a file that was not open is recorded as not live.
void FileClosed(int handle, int wasOpen) {
    ScriptCall& call = RecordCall(ScriptOp::CloseFile);
    call.handle = handle;
    call.live = wasOpen != 0;
}

// Key codes outside 0..255 are dropped. A pad event replaces the whole bit set. A close stays set
// until a replay resets the input.
void Apply(ScriptInput& input, const ScriptEvent& event) {
    switch (event.kind) {
        case EventKey:
            if (event.code >= 0 && event.code < 256) input.keys[event.code] = event.down;
            break;
        case EventPad:
            input.pad = event.code;
            break;
        case EventMouse:
            input.mouse = event.down;
            break;
        case EventClose:
            input.closed = true;
            break;
    }
}

// upper_bound places the new event after every event with the same time, so ties keep the order
// given. For example, with events at 10, 20, 20 and 30, a new one at 20 goes in at index 3.
void AddEvent(int atMillis, int kind, int code, bool down) {
    ScriptState& s = Script();
    ScriptEvent event{atMillis, kind, code, down};
    auto at = std::upper_bound(s.events.begin(), s.events.end(), atMillis,
                               [](int ms, const ScriptEvent& e) { return ms < e.atMillis; });
    size_t index = static_cast<size_t>(at - s.events.begin());
    s.events.insert(at, event);
    // A change slipped in before what is already applied: replay from the start.
    if (index < s.applied) {
        s.input = ScriptInput{};
        s.applied = 0;
    }
}

}  // namespace

// The state is built once and never destroyed. The file observer is set before the state is first
// returned.
ScriptState& Script() {
    static ScriptState* state = [] {
        SetFileObserver({FileOpened, FileClosed});
        return new ScriptState;
    }();
    return *state;
}

// The script is applied lazily, up to and including the clock's time: with the clock at 20 and
// events at 10, 20 and 30, the first two are applied and applied becomes 2.
const ScriptInput& CurrentInput() {
    ScriptState& s = Script();
    // The clock went back past applied changes: replay from the start.
    if (s.applied > 0 && s.events[s.applied - 1].atMillis > s.millis) {
        s.input = ScriptInput{};
        s.applied = 0;
    }
    while (s.applied < s.events.size() && s.events[s.applied].atMillis <= s.millis)
        Apply(s.input, s.events[s.applied++]);
    return s.input;
}

// With the clock at 100, the limit at 600000 and the next event at 250, the result is 250. With no
// event left it is the limit. Once the clock has reached the limit, it is the clock plus 1.
int NextChangeMillis() {
    ScriptState& s = Script();
    CurrentInput();
    int next = s.timeLimit > s.millis ? s.timeLimit : s.millis + 1;
    if (s.applied < s.events.size() && s.events[s.applied].atMillis < next)
        next = s.events[s.applied].atMillis;
    return next;
}

bool ScriptWindowClosed() {
    ScriptState& s = Script();
    return CurrentInput().closed || s.millis >= s.timeLimit || s.ended;
}

// The reference points into calls and is invalidated by the next push_back, so callers fill it in
// before recording another call.
ScriptCall& RecordCall(ScriptOp op) {
    ScriptState& s = Script();
    ScriptCall call;
    call.op = op;
    call.millis = s.millis;
    call.blendMode = s.blendMode;
    call.blendStrength = s.blendStrength;
    s.calls.push_back(call);
    return s.calls.back();
}

// Replaces the whole state: the script, the clock, the record and all handles. It then closes the
// files and registers the observer again.
void ScriptReset() {
    ScriptState& s = Script();
    s = ScriptState{};
    CloseAllFiles();
    ForgetFolderListings();
    SetFileObserver({FileOpened, FileClosed});
}

void ScriptSetMillis(int ms) { Script().millis = ms; }
// Non-positive steps are ignored. The sum is taken in long long and held at INT_MAX, so INT_MAX-5
// advanced by 10 gives INT_MAX.
void ScriptAdvanceMillis(int ms) {
    int& millis = Script().millis;
    if (ms <= 0) return;
    // The clock stops at its end rather than wrap: scripted events stay in order.
    const long long next = static_cast<long long>(millis) + ms;
    millis = next > INT_MAX ? INT_MAX : static_cast<int>(next);
}
int ScriptMillis() { return Script().millis; }
// Negative values clamp to 0.
void ScriptSetPresentMillis(int ms) { Script().presentMillis = ms < 0 ? 0 : ms; }
void ScriptSetTimeLimit(int ms) { Script().timeLimit = ms; }

void ScriptKeyAt(int atMillis, int code, bool down) { AddEvent(atMillis, EventKey, code, down); }
// Apply uses only the bits; down is stored as whether any bit is set.
void ScriptPadAt(int atMillis, int bits) { AddEvent(atMillis, EventPad, bits, bits != 0); }
void ScriptMouseAt(int atMillis, bool down) { AddEvent(atMillis, EventMouse, 0, down); }
void ScriptCloseWindowAt(int atMillis) { AddEvent(atMillis, EventClose, 0, true); }
// The event is stamped with the clock's time, so the next CurrentInput applies it.
void ScriptSetKey(int code, bool down) { ScriptKeyAt(Script().millis, code, down); }
void ScriptSetPad(int bits) { ScriptPadAt(Script().millis, bits); }
void ScriptCloseWindow() { ScriptCloseWindowAt(Script().millis); }

// A hold of 0 or less becomes 1 ms: a tap at 100 with hold 0 goes down at 100 and up at 101.
void ScriptTapKey(int atMillis, int code, int holdMillis) {
    ScriptKeyAt(atMillis, code, true);
    ScriptKeyAt(atMillis + (holdMillis > 0 ? holdMillis : 1), code, false);
}

void ScriptSetPadAttached(bool attached) { Script().padAttached = attached; }
void ScriptFailInit(bool fail) { Script().failInit = fail; }

const std::vector<ScriptCall>& ScriptCalls() { return Script().calls; }
void ScriptClearCalls() { Script().calls.clear(); }

// Returns copies in recorded order.
std::vector<ScriptCall> ScriptCallsOf(ScriptOp op) {
    std::vector<ScriptCall> out;
    for (const ScriptCall& call : Script().calls)
        if (call.op == op) out.push_back(call);
    return out;
}

// Text draws recorded as not live are left out.
std::vector<std::string> ScriptDrawnTexts() {
    std::vector<std::string> out;
    for (const ScriptCall& call : Script().calls)
        if ((call.op == ScriptOp::DrawText || call.op == ScriptOp::DrawTextWithFont) && call.live)
            out.push_back(call.text);
    return out;
}

// Counts entries still alive, not the vector's size, which keeps released slots.
int ScriptLiveImages() {
    int count = 0;
    for (const ScriptImage& image : Script().images) count += image.alive ? 1 : 0;
    return count;
}

int ScriptLiveSounds() {
    int count = 0;
    for (const ScriptSound& sound : Script().sounds) count += sound.alive ? 1 : 0;
    return count;
}

int ScriptLiveFonts() {
    int count = 0;
    for (bool alive : Script().fonts) count += alive ? 1 : 0;
    return count;
}

int ScriptOpenFiles() { return OpenFileCount(); }

int ScriptBlendMode() { return Script().blendMode; }
int ScriptDrawTarget() { return Script().drawTarget; }
int ScriptAlwaysRun() { return Script().alwaysRun; }
int ScriptWindowed() { return Script().windowed; }
std::string ScriptWindowTitle() { return Script().windowTitle; }
std::string ScriptDefaultFont() { return Script().defaultFont; }
int ScriptDefaultFontType() { return Script().defaultFontType; }
bool ScriptKitRunning() { return Script().running; }

// Returns 0 for a dead or foreign handle.
int ScriptImageWidth(int image) {
    ScriptImage* entry = LiveImage(image);
    return entry != nullptr ? entry->width : 0;
}

int ScriptImageHeight(int image) {
    ScriptImage* entry = LiveImage(image);
    return entry != nullptr ? entry->height : 0;
}

// Returns an empty string for a dead or foreign handle.
std::string ScriptSoundPath(int sound) {
    ScriptSound* entry = LiveSound(sound);
    return entry != nullptr ? entry->path : "";
}
