// sdl_sound.h -- starts and stops the SDL kit's sound: the audio device and
// the mixer behind KitLoadSound, KitPlaySound, KitStopSound and
// KitDeleteAllSounds.
#pragma once

// Opens the audio device: 44.1 kHz stereo, 512-frame buffer, 256 mixer
// channels to begin with. Returns 0 (also when already open), or -1 when
// there is no audio device: the game then runs silently, every sound
// operation still works on handles and plays nothing.
int SoundStart(void);

// Stops and releases every sound and closes the audio device.
void SoundStop(void);
