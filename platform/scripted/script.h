// script.h -- the test side of the scripted kit: a virtual clock, scripted
// input and a record of every call the game made into the kit.
//
// The scripted kit implements platform/kit.h with no window and no sound
// device. Time moves only when the game sleeps or waits (Sleep, KitWait,
// KitWaitKey, KitPresent) or when a test moves it. Input comes from a script
// of timed changes to the keyboard, joypad and window. Tests call ScriptReset
// first.
#pragma once

#include <string>
#include <vector>

// What a recorded call did.
enum class ScriptOp {
    WindowMode,   // a: windowed (1) or full screen (0)
    WindowTitle,  // text: the title
    Init,         // a: the result; b: 1 when the kit already ran, so nothing happened
    End,
    AlwaysRun,        // a: on (1) or off (0)
    DrawTarget,       // a: the target; live: false for an unknown one
    DefaultFont,      // a: the character set; text: the face
    DefaultFontType,  // a: the font type
    Present,
    Clear,
    SetBlendMode,
    DrawImage,
    DrawImageStretched,
    DrawText,
    DrawTextWithFont,
    LoadImage,      // handle: the new handle or -1; text: the path
    LoadImageGrid,  // handle: the first cell or -1; a: the count; text: the path
    DeleteImage,
    PlayMovie,
    CreateFont,  // handle; a: size; b: font type; text: the face
    DeleteFont,
    LoadSound,  // handle: the new handle or -1; a: buffer count; text: the path
    PlaySound,
    StopSound,
    DeleteAllSounds,
    OpenFile,  // handle: 0 on failure; text: the path
    CloseFile,
    Sleep,    // a: milliseconds
    Wait,     // a: milliseconds
    WaitKey,  // a: the result
};

// One call into the kit, in the order the game made them.
struct ScriptCall {
    ScriptOp op;
    int x = 0, y = 0;    // position; the stretched rectangle's left, top
    int x2 = 0, y2 = 0;  // the stretched rectangle's right, bottom
    int handle = 0;      // image, sound or font handle
    int transparent = 0;
    int blendMode = 0;      // the blend mode in force (the mode set, for SetBlendMode)
    int blendStrength = 0;  // likewise
    int colour = 0;
    int font = 0;      // font of DrawTextWithFont
    int a = 0, b = 0;  // operation-specific values, see ScriptOp
    int millis = 0;    // the virtual clock when the call was made
    std::string text;  // drawn bytes after formatting, or a path or face
    bool live = true;  // false: the handle named nothing, so nothing happened
};

// Back to a fresh kit: clock 0, nothing held, window open, no handles, an
// empty record, present costing 16 ms, time limit 600,000 ms.
void ScriptReset();

// The virtual clock.
void ScriptSetMillis(int ms);
void ScriptAdvanceMillis(int ms);
int ScriptMillis();

// Each KitPresent moves the clock by ms (the wait for the vertical retrace).
void ScriptSetPresentMillis(int ms);

// Once the clock reaches ms the window counts as closed, so that a test whose
// script runs out still ends.
void ScriptSetTimeLimit(int ms);

// Input script: each change takes effect once the clock reaches atMillis and
// stays until a later change. The immediate forms act at the current time.
void ScriptKeyAt(int atMillis, int code, bool down);
void ScriptPadAt(int atMillis, int bits);  // the joypad 1 bits from then on
void ScriptMouseAt(int atMillis, bool down);
void ScriptCloseWindowAt(int atMillis);
void ScriptSetKey(int code, bool down);
void ScriptSetPad(int bits);
void ScriptCloseWindow();

// A key press: down at atMillis, up holdMillis later.
void ScriptTapKey(int atMillis, int code, int holdMillis = 50);

// Joypad 1 counts as not attached: KitPadState gives 0 whatever the script.
void ScriptSetPadAttached(bool attached);

// KitInit refuses to start (as for a second copy of the game).
void ScriptFailInit(bool fail);

// The record of calls since the last reset, and a way to empty it.
const std::vector<ScriptCall>& ScriptCalls();
void ScriptClearCalls();

// The calls of one kind, in order.
std::vector<ScriptCall> ScriptCallsOf(ScriptOp op);

// The texts drawn (KitDrawText and KitDrawTextWithFont) since the last reset.
std::vector<std::string> ScriptDrawnTexts();

// Handles alive now (created and not released).
int ScriptLiveImages();
int ScriptLiveSounds();
int ScriptLiveFonts();
int ScriptOpenFiles();

// Settings the game made through the kit.
int ScriptBlendMode();
int ScriptDrawTarget();
int ScriptAlwaysRun();
int ScriptWindowed();
std::string ScriptWindowTitle();
std::string ScriptDefaultFont();
int ScriptDefaultFontType();
bool ScriptKitRunning();

// The size the kit gave an image handle (0, 0 when it names none).
int ScriptImageWidth(int image);
int ScriptImageHeight(int image);

// The path a sound handle was loaded from ("" when it names none).
std::string ScriptSoundPath(int sound);
