// sdl_test_hooks.h -- what the SDL kit's tests and benchmark reach past the
// game's operations: the back buffer's pixels and input injected as if it
// came from the window system. Not for the game.
#pragma once

// The back buffer's pixel at x, y as 0xRRGGBB; -1 outside it or with the kit
// down.
int KitTestPixel(int x, int y);

// Counts the pixels of the rectangle whose red, green and blue are all at
// least minimum. -1 with the kit down.
int KitTestCountPixels(int x, int y, int width, int height, int minimum);

// Queues a key going down (1) or up (0), by SDL's key name ("Z",
// "Left Shift", "Escape", "F5", "Up"). Returns 0, -1 for an unknown name.
int KitTestPushKey(const char* keyName, int down);

// Queues the left mouse button going down (1) or up (0).
int KitTestPushMouseButton(int down);

// Window events as the window system sends them.
enum class KitTestWindowEvent { Close, FocusLost, FocusGained, Minimised, Restored };
int KitTestPushWindowEvent(KitTestWindowEvent kind);

// A virtual joypad: attaches one with the given axes, buttons and hats
// (0 or -1), changes its controls, detaches it. The kit sees the changes at
// its next pump of messages.
int KitTestAttachPad(int axes, int buttons, int hats);
int KitTestSetPadAxis(int axis, int value);  // -32768 to 32767
int KitTestSetPadButton(int button, int down);
int KitTestSetPadHat(int hat, int direction);  // 0 centred, 1 up, 2 right, 4 down, 8 left
int KitTestDetachPad();
