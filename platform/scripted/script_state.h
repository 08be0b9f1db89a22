// script_state.h -- the scripted kit's private state, shared by its files.
#pragma once

#include <string>
#include <vector>

#include "platform/scripted/script.h"

// One timed change of the input script.
struct ScriptEvent {
    int atMillis = 0;
    int kind = 0;  // ScriptEventKind
    int code = 0;  // key code, or joypad bits
    bool down = false;
};

enum ScriptEventKind { EventKey, EventPad, EventMouse, EventClose };

// The input as the script has it at the clock's time.
struct ScriptInput {
    bool keys[256] = {};
    int pad = 0;
    bool mouse = false;
    bool closed = false;
};

struct ScriptImage {
    bool alive = false;
    int width = 0, height = 0;
    bool movie = false;
    bool playing = false;
};

struct ScriptSound {
    bool alive = false;
    std::string path;
};

// Handle numbers of each kind start at their own base, so that a sound
// handle passed where an image belongs names nothing.
constexpr int kImageHandleBase = 0x100000;
constexpr int kSoundHandleBase = 0x200000;
constexpr int kFontHandleBase = 0x300000;
constexpr int kMaxHandlesPerKind = 0x0FFFFF;

struct ScriptState {
    int millis = 0;
    int presentMillis = 16;
    int timeLimit = 600000;
    bool padAttached = true;
    bool failInit = false;
    bool running = false;
    bool ended = false;

    // The script, ordered by time (ties in the order given), and how much of
    // it is applied to input.
    std::vector<ScriptEvent> events;
    size_t applied = 0;
    ScriptInput input;

    std::vector<ScriptCall> calls;
    std::vector<ScriptImage> images;  // by handle - kImageHandleBase
    std::vector<ScriptSound> sounds;  // by handle - kSoundHandleBase
    std::vector<bool> fonts;          // by handle - kFontHandleBase: alive

    int blendMode = 0, blendStrength = 0;
    int drawTarget = -2;
    int alwaysRun = 0;
    int windowed = 0;
    std::string windowTitle;
    std::string defaultFont;
    int defaultFontType = 0;
};

// The one scripted kit.
ScriptState& Script();

// Brings the input up to the clock's time.
const ScriptInput& CurrentInput();

// The first time after the clock's at which the input or the window can change.
int NextChangeMillis();

// True once the window is closed: by the script, the time limit or KitEnd.
bool ScriptWindowClosed();

// Appends a call stamped with the clock and the blend mode in force.
ScriptCall& RecordCall(ScriptOp op);

// The entry of a live handle, or null.
ScriptImage* LiveImage(int handle);
ScriptSound* LiveSound(int handle);
bool LiveFont(int handle);
