// sdl_sound_query.h -- what the sound kit's tests and benchmark ask of it
// beyond the game's operations.
#pragma once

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

// The length of the sound in frames at 44.1 kHz, -1 for a handle that names
// no sound.
long SoundFrames(int sound);

// Decodes an Ogg Vorbis file with libvorbisfile alone into memory (the
// yardstick of the loader's speed). Returns the frames decoded, -1 on failure.
long SoundReferenceDecode(const char* path);
