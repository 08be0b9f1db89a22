// sdl_sound.h -- the SDL kit's sound module: key sounds decoded whole into
// memory and mixed by SDL2_mixer, behind KitLoadSound, KitSoundDecoding,
// KitPlaySound, KitStopSound and KitDeleteAllSounds.
//
// A load checks the file's header on the game's thread and hands the
// decoding to the module's workers; the first use of a sound still being
// decoded waits for it. The module's files, one job each:
//   sdl_sound.cpp          the table of sounds, their handles and play buffers,
//                          the mixer's channels
//   sdl_sound_workers.cpp  the threads that decode while the game loads
//   sdl_sound_decode.cpp   a WAV or Ogg Vorbis file checked, then decoded
//   sdl_sound_convert.cpp  decoded samples brought to the mix format
#pragma once

// Sounds the table holds at once; a load past them gives -1.
constexpr int kMaxSounds = 8192;

// The format every sound is kept in, whether a device is open or not: 44.1
// kHz, signed 16-bit stereo. SDL converts for the device.
constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
constexpr int kSoundFrameBytes = 4;

// The longest sound kept, 20 minutes: no key sound or background track comes
// near it, and the rest of a longer file is never decoded.
constexpr long long kMaxSoundFrames = static_cast<long long>(kSoundRate) * 60 * 20;

// The most decoded samples the sounds of one chart may hold: about 100
// minutes at 44.1 kHz stereo, far past any real song, whose key sounds and
// background sounds come to a few minutes. Past it no new file loads.
constexpr long long kMaxDecodedBytes = 1LL << 30;

// Opens the audio device: 44.1 kHz stereo, 512-frame buffer, 256 mixer
// channels to begin with. Returns 0 (also when already open), or -1 when
// there is no audio device: the game then runs silently, every sound
// operation still works on handles and plays nothing.
int SdlSoundStart(void);

// Stops and releases every sound, ends the workers and closes the device.
void SdlSoundStop(void);
