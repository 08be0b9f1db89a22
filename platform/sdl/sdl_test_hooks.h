// sdl_test_hooks.h -- what the SDL kit's tests and benchmark reach past the
// game's operations: the back buffer's pixels and input injected as if it
// came from the window system, now or timed into the kit's waits. Not for
// the game.
#pragma once

// The back buffer's pixel at x, y as 0xRRGGBB; -1 outside it or with the kit
// down.
int SdlTestPixel(int x, int y);

// Counts the pixels of the rectangle whose red, green and blue are all at
// least minimum. -1 with the kit down.
int SdlTestCountPixels(int x, int y, int width, int height, int minimum);

// The pixel at x, y of the picture the window shows (the window's own
// pixels, as the software renderer left them) as 0xRRGGBB; -1 where the
// renderer is not the software one, outside it, or with the kit down.
int SdlTestWindowPixel(int x, int y);

// Presents that rendered the picture anew, since the kit started: a present
// of a pass that drew just what the window shows keeps its picture.
unsigned SdlTestRenderedPresents();

// Queues a key going down (1) or up (0), by SDL's key name ("Z",
// "Left Shift", "Escape", "F5", "Up"). Returns 0, -1 for an unknown name.
int SdlTestPushKey(const char* keyName, int down);

// Queues the left mouse button going down (1) or up (0).
int SdlTestPushMouseButton(int down);

// Window events as the window system sends them.
enum class SdlTestWindowEvent { Close, FocusLost, FocusGained, Minimised, Restored };
int SdlTestPushWindowEvent(SdlTestWindowEvent kind);

// Queues the window event ms milliseconds from now, from SDL's timer thread:
// for the waits that hold the kit's own thread until an event comes, and as
// a test's deadline. Events not yet due when the kit ends are dropped.
int SdlTestPushWindowEventAfter(int ms, SdlTestWindowEvent kind);

// Runs action at the kit's pumps-th pump of messages from now (1: the next),
// on the thread that pumps, before that pump reads the queue: a change that
// lands inside one of the kit's waits, after everything queued before it.
// One action waits at a time; a new one replaces it, and pumps below 1 or a
// null action cancel it.
void SdlTestAtPump(int pumps, void (*action)());

// A virtual joypad: attaches one with the given axes, buttons and hats
// (0 or -1), changes its controls, detaches it. The kit sees the changes at
// its next pump of messages.
int SdlTestAttachPad(int axes, int buttons, int hats);
int SdlTestSetPadAxis(int axis, int value);  // -32768 to 32767
int SdlTestSetPadButton(int button, int down);
int SdlTestSetPadHat(int hat, int direction);  // 0 centred, 1 up, 2 right, 4 down, 8 left
int SdlTestDetachPad();
