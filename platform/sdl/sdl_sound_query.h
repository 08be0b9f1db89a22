// sdl_sound_query.h -- what the sound kit's tests and benchmark ask of it
// beyond the game's operations.
#pragma once

#include <cstdint>
#include <vector>

// Buffers of the sound that are playing now (0 for a handle that names no
// sound).
int SoundPlayingBuffers(int sound);

// The order number of the play now on that buffer of the sound (plays count
// up from 1 across all sounds), or 0 when the buffer plays nothing.
unsigned SoundBufferPlayOrder(int sound, int buffer);

// Mixer channels playing now, across all sounds.
int SoundMixerPlaying(void);

// Sounds loaded now.
int SoundLoadedCount(void);

// The length of the sound in frames at 44.1 kHz (0 when its decoding failed),
// -1 for a handle that names no sound. Waits until the sound is decoded.
long SoundFrames(int sound);

// The sound's samples in the mix format and their size in *bytes; null for a
// handle that names no sound or a sound whose decoding failed. Waits until the
// sound is decoded.
const uint8_t* SoundSamples(int sound, uint32_t* bytes);

// Decodes the file on the calling thread, as the kit's workers would, into
// samples. Returns 0, or -1 when it does not load or decode.
int SoundDecodeHere(const char* path, std::vector<uint8_t>& samples);

// Sounds queued for the kit's workers or being decoded by them now.
int SoundDecodesPending(void);

// The kit's decoding threads running now.
int SoundWorkerThreads(void);

// Uses of a sound (a play, a stop, a query above), since start-up, that found
// it still being decoded and so waited for it on the calling thread.
int SoundUsesThatWaited(void);

// Decodes an Ogg Vorbis file with libvorbisfile alone into memory (the
// yardstick of the loader's speed). Returns the frames decoded, -1 on failure.
long SoundReferenceDecode(const char* path);

// Decoded samples the loaded sounds hold, each file counted once, in bytes.
long long SoundDecodedBytes(void);

// Sets the most decoded samples the sounds may hold (kMaxDecodedBytes from
// the start), so that a test reaches it with a few sounds.
void SoundSetDecodedLimit(long long bytes);
