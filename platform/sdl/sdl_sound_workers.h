// sdl_sound_workers.h -- the sound module's own threads that decode key
// sounds, one per core, while the game goes on loading. Only the game's
// thread calls these; a job is named by the index of its file in the sound
// table (0 to kMaxSounds - 1).
#pragma once

#include <cstdint>

#include "platform/sdl/sdl_sound_decode.h"

// Queues the decoding of the source for job (with no job of its own yet);
// takes the source over.
void SdlSoundWorkSubmit(int job, SoundSource* source);

// The samples of job, once decoded: waits while a worker decodes it, and
// decodes it on this thread when no worker has begun it. *pcm (SDL_malloc'd,
// passed to the caller) is null when decoding failed.
void SdlSoundWorkTake(int job, uint8_t** pcm, uint32_t* bytes);

// True while a worker has the job queued or decodes it: a take would wait.
bool SdlSoundWorkBusy(int job);

// True once the samples decoded since the last cancel reached their limit
// (kMaxDecodedBytes): a decode that would pass it is dropped, its sound plays
// nothing, and no further file is to be loaded.
bool SdlSoundWorkFull();

// Drops the jobs not begun, waits for those being decoded and frees every
// result not taken: afterwards no worker is busy, and no sample counts
// against the limit.
void SdlSoundWorkCancelAll();

// Cancels every job and ends the threads (they start again with the next job).
void SdlSoundWorkStop();
