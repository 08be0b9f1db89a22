// sdl_sound.cpp -- the SDL kit's table of sounds: each slot names a decoded
// file, shared by every slot that names the same file, and has its own play
// buffers on the mixer's channels.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <string>
#include <unordered_map>

#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_handle.h"
#include "platform/sdl/sdl_sound_decode.h"
#include "platform/sdl/sdl_sound_workers.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

constexpr int kMaxSoundBuffers = 16;
// 512 frames at 44.1 kHz is about 12 ms from a key press to its sound.
constexpr int kDeviceFrames = 512;
// Mixer channels: enough for a dense chart; more are added while every one
// is busy, up to the cap, past which the oldest play is cut.
constexpr int kFirstChannels = 256;
constexpr int kMaxChannels = 1024;
static_assert(kMaxSounds <= kSdlHandleIndexMask, "every slot has a handle");

struct PlayBuffer {
    int channel;     // the mixer channel of its last play, -1 for none
    unsigned order;  // the order number of that play
};

// The samples of one file, shared by every slot that names it: a chart often
// names one file from several slots, and some from a thousand.
struct DecodedFile {
    int users;      // slots that name it; 0: the entry is free
    bool decoding;  // its samples are still with the workers, under its index
    uint8_t* pcm;   // once decoded; null when decoding failed
    uint32_t bytes;
    // What it was decoded from: a file changed since is decoded anew.
    std::string path;
    off_t size;
    struct timespec modified;
};

struct SoundSlot {
    int handle;        // 0 while the slot is free
    int generation;    // of its handles, counted on across releases
    int file;          // its DecodedFile
    Mix_Chunk* chunk;  // over the file's samples; null until they are in place
    int bufferCount;
    int nextBuffer;
    PlayBuffer buffers[kMaxSoundBuffers];
};

// Which buffer of which sound a mixer channel plays for.
struct ChannelOwner {
    int handle;
    int buffer;
    unsigned order;
};

struct SoundKit {
    bool deviceOpen;
    int channelCount;
    unsigned playOrder;
    int loadedCount;
    int searchFrom;
    int nextFile;  // files are only released all at once
    SoundSlot slots[kMaxSounds];
    DecodedFile files[kMaxSounds];
    std::unordered_map<std::string, int> fileByPath;  // the newest entry of each path
    ChannelOwner owners[kMaxChannels];
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
SoundKit& Kit() {
    static SoundKit* kit = new SoundKit();
    return *kit;
}

SoundSlot* FindSound(SoundKit& kit, int handle) {
    const int index = SdlHandleIndex(handle);
    if (index < 0 || index >= kMaxSounds) return nullptr;
    SoundSlot& slot = kit.slots[index];
    if (slot.handle == 0 || slot.generation != SdlHandleGeneration(handle)) return nullptr;
    return &slot;
}

// The sound behind the handle with its samples in place: the first use of a
// sound still being decoded waits for it.
SoundSlot* ReadySound(SoundKit& kit, int handle) {
    SoundSlot* slot = FindSound(kit, handle);
    if (!slot || slot->chunk) return slot;
    DecodedFile& file = kit.files[slot->file];
    if (file.decoding) {
        file.decoding = false;
        SdlSoundWorkTake(slot->file, &file.pcm, &file.bytes);
    }
    if (!file.pcm) return slot;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) return slot;
    // allocated 0: the samples stay with the file when the chunk goes.
    *chunk = Mix_Chunk{0, file.pcm, file.bytes, MIX_MAX_VOLUME};
    slot->chunk = chunk;
    return slot;
}

// The entry of a file decoded (or being decoded) from the same path, size and
// modification time, or -1.
int FindDecodedFile(const SoundKit& kit, const std::string& path, const struct stat& named) {
    auto found = kit.fileByPath.find(path);
    if (found == kit.fileByPath.end()) return -1;
    const DecodedFile& file = kit.files[found->second];
    bool same = file.size == named.st_size && file.modified.tv_sec == named.st_mtim.tv_sec &&
                file.modified.tv_nsec == named.st_mtim.tv_nsec;
    return same ? found->second : -1;
}

// A new entry for the file, its samples to come from the workers; -1 when the
// table is full.
int AddDecodedFile(SoundKit& kit, const std::string& path, const struct stat& named) {
    if (kit.nextFile >= kMaxSounds) return -1;
    int index = kit.nextFile++;
    DecodedFile& file = kit.files[index];
    file = DecodedFile{};
    file.decoding = true;
    file.path = path;
    file.size = named.st_size;
    file.modified = named.st_mtim;
    kit.fileByPath[path] = index;
    return index;
}

SoundSlot* TakeFreeSlot(SoundKit& kit) {
    for (int step = 0; step < kMaxSounds; ++step) {
        int index = (kit.searchFrom + step) % kMaxSounds;
        SoundSlot& slot = kit.slots[index];
        if (slot.handle != 0) continue;
        kit.searchFrom = (index + 1) % kMaxSounds;
        slot.handle = SdlNewHandle(index, &slot.generation);
        return &slot;
    }
    return nullptr;
}

// The channel that buffer b of the sound played on, while no other play has
// taken it since; -1 otherwise.
int OwnedChannel(const SoundKit& kit, const SoundSlot& slot, int b) {
    int channel = slot.buffers[b].channel;
    if (channel < 0 || channel >= kit.channelCount) return -1;
    const ChannelOwner& owner = kit.owners[channel];
    return owner.handle == slot.handle && owner.buffer == b ? channel : -1;
}

int OldestChannel(const SoundKit& kit) {
    int oldest = 0;
    for (int c = 1; c < kit.channelCount; ++c) {
        if (kit.owners[c].order < kit.owners[oldest].order) oldest = c;
    }
    return oldest;
}

// Starts the chunk on the buffer's own channel, else on a free one, else on
// a new one, else in place of the oldest play. Returns the channel or -1.
int StartOnChannel(SoundKit& kit, const SoundSlot& slot, int b) {
    int channel = OwnedChannel(kit, slot, b);
    if (channel >= 0) return Mix_PlayChannel(channel, slot.chunk, 0);
    channel = Mix_PlayChannel(-1, slot.chunk, 0);
    if (channel >= 0) return channel;
    if (kit.channelCount < kMaxChannels) {
        int wanted = kit.channelCount * 2 < kMaxChannels ? kit.channelCount * 2 : kMaxChannels;
        kit.channelCount = Mix_AllocateChannels(wanted);
        return Mix_PlayChannel(-1, slot.chunk, 0);
    }
    return Mix_PlayChannel(OldestChannel(kit), slot.chunk, 0);
}

void ReleaseSlot(SoundSlot& slot) {
    if (slot.chunk) Mix_FreeChunk(slot.chunk);  // also halts any channel still on it
    int generation = slot.generation;
    slot = SoundSlot{};
    slot.generation = generation;
}

// Every slot is released first: no chunk plays the samples any more.
void ReleaseFiles(SoundKit& kit) {
    for (int i = 0; i < kit.nextFile; ++i) {
        SDL_free(kit.files[i].pcm);
        kit.files[i] = DecodedFile{};
    }
    kit.nextFile = 0;
    kit.fileByPath.clear();
}

}  // namespace

int SdlSoundStart(void) {
    SoundKit& kit = Kit();
    if (kit.deviceOpen) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
    // No format changes allowed: SDL converts for the device, so every sound
    // is decoded into one format whether or not a device opens.
    if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, kSoundChannels, kDeviceFrames, nullptr, 0) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    kit.channelCount = Mix_AllocateChannels(kFirstChannels);
    for (ChannelOwner& owner : kit.owners) owner = ChannelOwner{};
    kit.deviceOpen = true;
    return 0;
}

void SdlSoundStop(void) {
    SoundKit& kit = Kit();
    KitDeleteAllSounds();
    SdlSoundWorkStop();
    if (!kit.deviceOpen) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    kit.deviceOpen = false;
    kit.channelCount = 0;
}

int KitLoadSound(const char* path, int bufferCount, int /*handle: always a new one*/) {
    if (!path) return -1;
    std::string resolved;
    struct stat named;
    if (ResolvePath(path, resolved) != 0 || stat(resolved.c_str(), &named) != 0) return -1;
    SoundKit& kit = Kit();
    int file = FindDecodedFile(kit, resolved, named);
    if (file < 0) {
        // Past the chart's share of memory, no new file is decoded.
        if (SdlSoundWorkFull()) return -1;
        // A file that cannot be read or whose header is broken fails here
        // and now; what goes wrong later leaves a sound that plays nothing.
        SoundSource* source = nullptr;
        if (SdlOpenSoundSource(resolved.c_str(), &source) != 0) return -1;
        if (kit.loadedCount == kMaxSounds || (file = AddDecodedFile(kit, resolved, named)) < 0) {
            SdlCloseSoundSource(source);
            return -1;
        }
        SdlSoundWorkSubmit(file, source);
    }
    SoundSlot* slot = TakeFreeSlot(kit);
    if (!slot) return -1;  // the file has a slot already, or is not added
    slot->file = file;
    ++kit.files[file].users;
    slot->bufferCount = bufferCount < 1                  ? 1
                        : bufferCount > kMaxSoundBuffers ? kMaxSoundBuffers
                                                         : bufferCount;
    slot->nextBuffer = 0;
    for (PlayBuffer& buffer : slot->buffers) buffer = PlayBuffer{-1, 0};
    ++kit.loadedCount;
    return slot->handle;
}

int KitSoundDecoding(int sound) {
    SoundKit& kit = Kit();
    SoundSlot* slot = FindSound(kit, sound);
    if (!slot || !kit.files[slot->file].decoding) return 0;
    if (SdlSoundWorkBusy(slot->file)) return 1;
    // Done: its samples are put in place now, so its first play finds them.
    ReadySound(kit, sound);
    return 0;
}

int KitPlaySound(int sound, int /*background: always*/, int /*fromStart: always*/) {
    SoundKit& kit = Kit();
    SoundSlot* slot = ReadySound(kit, sound);
    if (!slot || !slot->chunk) return -1;
    int b = slot->nextBuffer;
    slot->nextBuffer = (b + 1) % slot->bufferCount;
    if (!kit.deviceOpen) return 0;
    int channel = StartOnChannel(kit, *slot, b);
    if (channel < 0 || channel >= kMaxChannels) return -1;
    unsigned order = ++kit.playOrder;
    kit.owners[channel] = ChannelOwner{slot->handle, b, order};
    slot->buffers[b] = PlayBuffer{channel, order};
    return 0;
}

int KitStopSound(int sound) {
    SoundKit& kit = Kit();
    SoundSlot* slot = ReadySound(kit, sound);
    if (!slot) return -1;
    for (int b = 0; b < slot->bufferCount; ++b) {
        int channel = OwnedChannel(kit, *slot, b);
        if (channel < 0) continue;
        Mix_HaltChannel(channel);
        kit.owners[channel] = ChannelOwner{};
        slot->buffers[b].channel = -1;
    }
    return 0;
}

int KitDeleteAllSounds(void) {
    SoundKit& kit = Kit();
    SdlSoundWorkCancelAll();
    if (kit.deviceOpen) Mix_HaltChannel(-1);
    for (SoundSlot& slot : kit.slots) {
        if (slot.handle != 0) ReleaseSlot(slot);
    }
    ReleaseFiles(kit);
    for (ChannelOwner& owner : kit.owners) owner = ChannelOwner{};
    kit.loadedCount = 0;
    return 0;
}

int SdlTestSoundPlayingBuffers(int sound) {
    SoundKit& kit = Kit();
    SoundSlot* slot = ReadySound(kit, sound);
    if (!slot || !kit.deviceOpen) return 0;
    int playing = 0;
    for (int b = 0; b < slot->bufferCount; ++b) {
        int channel = OwnedChannel(kit, *slot, b);
        if (channel >= 0 && Mix_Playing(channel)) ++playing;
    }
    return playing;
}

unsigned SdlTestSoundBufferPlayOrder(int sound, int buffer) {
    SoundKit& kit = Kit();
    SoundSlot* slot = ReadySound(kit, sound);
    if (!slot || !kit.deviceOpen || buffer < 0 || buffer >= slot->bufferCount) return 0;
    int channel = OwnedChannel(kit, *slot, buffer);
    return channel >= 0 && Mix_Playing(channel) ? slot->buffers[buffer].order : 0;
}

int SdlTestSoundMixerPlaying() { return Kit().deviceOpen ? Mix_Playing(-1) : 0; }

int SdlTestSoundLoadedCount() { return Kit().loadedCount; }

long SdlTestSoundFrames(int sound) {
    SoundSlot* slot = ReadySound(Kit(), sound);
    if (!slot) return -1;
    return slot->chunk ? static_cast<long>(slot->chunk->alen / kSoundFrameBytes) : 0;
}

const uint8_t* SdlTestSoundSamples(int sound, uint32_t* bytes) {
    *bytes = 0;
    SoundSlot* slot = ReadySound(Kit(), sound);
    if (!slot || !slot->chunk) return nullptr;
    *bytes = slot->chunk->alen;
    return slot->chunk->abuf;
}
