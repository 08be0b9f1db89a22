// sdl_sound_workers.h -- the SDL kit's own threads that decode key sounds,
// one per core, while the game goes on loading. Only the game's thread calls
// these; a job is named by the slot of its sound in the sound table.
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_sound_decode.h"

// Slots of the sound table, and so the most jobs at once.
constexpr int kMaxSounds = 8192;

// The most decoded samples the sounds of one chart may hold: about 100
// minutes at 44.1 kHz stereo, far past any real song, whose key sounds and
// background sounds come to a few minutes.
constexpr long long kMaxDecodedBytes = 1LL << 30;

// Queues the decoding of the source for the sound in slot (0 to
// kMaxSounds - 1, with no job of its own yet); takes the source over.
void SoundWorkSubmit(int slot, SoundSource* source);

// The samples of the sound in slot, once decoded: waits while a worker
// decodes it, and decodes it on this thread when no worker has begun it.
// *pcm (SDL_malloc'd, passed to the caller) is null when decoding failed.
void SoundWorkTake(int slot, uint8_t** pcm, uint32_t* bytes);

// True while a worker has the job of slot queued or decodes it: a take would
// wait for it.
bool SoundWorkBusy(int slot);

// Samples decoded and kept since the last cancel, and their limit: a decode
// that would pass it is dropped, and its sound plays nothing.
long long SoundWorkDecodedBytes();
long long SoundWorkDecodedLimit();
void SoundWorkSetDecodedLimit(long long bytes);  // tests

// Drops the jobs not begun, waits for those being decoded and frees every
// result not taken: afterwards no worker is busy, and no sample counts
// against the limit.
void SoundWorkCancelAll();

// Cancels every job and ends the threads (they start again with the next job).
void SoundWorkStop();

// Jobs queued or being decoded.
int SoundWorkPending();

// Worker threads running.
int SoundWorkThreads();

// Takes, since start-up, that found their sound not decoded yet and waited
// for it or decoded it there.
int SoundWorkWaitedTakes();
