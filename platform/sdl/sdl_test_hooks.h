// sdl_test_hooks.h -- what the SDL kit's tests and benchmark reach past the
// game's operations: the back buffer's pixels and input injected as if it
// came from the window system, now or timed into the kit's waits. Not for
// the game.
#pragma once

#include <cstdint>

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

// Sounds (sdl_sound.cpp, sdl_sound_workers.cpp). The queries of one sound
// wait, like a play, until it is decoded.

// Buffers of the sound that are playing now (0 for a handle that names no
// sound).
int SdlTestSoundPlayingBuffers(int sound);
// The order number of the play now on that buffer of the sound (plays count
// up from 1 across all sounds), or 0 when the buffer plays nothing.
unsigned SdlTestSoundBufferPlayOrder(int sound, int buffer);
// Mixer channels playing now, across all sounds.
int SdlTestSoundMixerPlaying();
// Sounds loaded now.
int SdlTestSoundLoadedCount();
// The sound's length in frames of the mix format (0 when its decoding
// failed), -1 for a handle that names no sound.
long SdlTestSoundFrames(int sound);
// The sound's samples in the mix format and their size in *bytes; null for a
// handle that names no sound or a sound whose decoding failed.
const uint8_t* SdlTestSoundSamples(int sound, uint32_t* bytes);
// Sounds queued for the kit's workers or being decoded by them now.
int SdlTestSoundDecodesPending();
// The kit's decoding threads running now.
int SdlTestSoundWorkerThreads();
// Uses of a sound (a play, a stop, a query above), since start-up, that found
// it still being decoded and so waited for it on the calling thread.
int SdlTestSoundUsesThatWaited();
// Decoded samples the loaded sounds hold, each file counted once, in bytes.
long long SdlTestSoundDecodedBytes();
// Sets the most decoded samples the sounds may hold (kMaxDecodedBytes from
// the start), so that a test reaches it with a few sounds.
void SdlTestSetSoundDecodedLimit(long long bytes);
