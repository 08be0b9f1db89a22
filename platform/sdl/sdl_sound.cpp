// sdl_sound.cpp -- the SDL kit's sounds: a table of sounds decoded whole into
// memory, each with its own play buffers, mixed by SDL2_mixer. A sound is
// checked while it loads and decoded by the kit's workers; the first use of a
// sound still being decoded waits for that sound.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <string>
#include <unordered_map>

#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_sound_convert.h"
#include "platform/sdl/sdl_sound_decode.h"
#include "platform/sdl/sdl_sound_query.h"
#include "platform/sdl/sdl_sound_workers.h"

namespace {

constexpr int kMaxSoundBuffers = 16;
// 512 frames at 44.1 kHz is about 12 ms from a key press to its sound.
constexpr int kDeviceFrames = 512;
// Mixer channels: enough for a dense chart; more are added while every one
// is busy, up to the cap, past which the oldest play is cut.
constexpr int kFirstChannels = 256;
constexpr int kMaxChannels = 1024;
// Handles carry the slot's reuse count, so a released handle never names the
// sound loaded into its slot later.
constexpr int kMaxGeneration = (INT_MAX - kMaxSounds) / kMaxSounds;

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
    int handle;  // 0 while the slot is free
    int generation;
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

struct SoundTable {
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

SoundTable& Table() {
    static SoundTable* table = new SoundTable();
    return *table;
}

SoundSlot* FindSound(SoundTable& table, int handle) {
    if (handle <= 0) return nullptr;
    SoundSlot& slot = table.slots[(handle - 1) % kMaxSounds];
    return slot.handle == handle ? &slot : nullptr;
}

// The sound behind the handle with its samples in place: the first use of a
// sound still being decoded waits for it.
SoundSlot* ReadySound(SoundTable& table, int handle) {
    SoundSlot* slot = FindSound(table, handle);
    if (!slot || slot->chunk) return slot;
    DecodedFile& file = table.files[slot->file];
    if (file.decoding) {
        file.decoding = false;
        SoundWorkTake(slot->file, &file.pcm, &file.bytes);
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
int FindDecodedFile(const SoundTable& table, const std::string& path, const struct stat& named) {
    auto found = table.fileByPath.find(path);
    if (found == table.fileByPath.end()) return -1;
    const DecodedFile& file = table.files[found->second];
    bool same = file.size == named.st_size && file.modified.tv_sec == named.st_mtim.tv_sec &&
                file.modified.tv_nsec == named.st_mtim.tv_nsec;
    return same ? found->second : -1;
}

// A new entry for the file, its samples to come from the workers; -1 when the
// table is full.
int AddDecodedFile(SoundTable& table, const std::string& path, const struct stat& named) {
    if (table.nextFile >= kMaxSounds) return -1;
    int index = table.nextFile++;
    DecodedFile& file = table.files[index];
    file = DecodedFile{};
    file.decoding = true;
    file.path = path;
    file.size = named.st_size;
    file.modified = named.st_mtim;
    table.fileByPath[path] = index;
    return index;
}

SoundSlot* TakeFreeSlot(SoundTable& table) {
    for (int step = 0; step < kMaxSounds; ++step) {
        int index = (table.searchFrom + step) % kMaxSounds;
        SoundSlot& slot = table.slots[index];
        if (slot.handle != 0) continue;
        table.searchFrom = (index + 1) % kMaxSounds;
        slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
        slot.handle = slot.generation * kMaxSounds + index + 1;
        return &slot;
    }
    return nullptr;
}

// The channel that buffer b of the sound played on, while no other play has
// taken it since; -1 otherwise.
int OwnedChannel(const SoundTable& table, const SoundSlot& slot, int b) {
    int channel = slot.buffers[b].channel;
    if (channel < 0 || channel >= table.channelCount) return -1;
    const ChannelOwner& owner = table.owners[channel];
    return owner.handle == slot.handle && owner.buffer == b ? channel : -1;
}

int OldestChannel(const SoundTable& table) {
    int oldest = 0;
    for (int c = 1; c < table.channelCount; ++c) {
        if (table.owners[c].order < table.owners[oldest].order) oldest = c;
    }
    return oldest;
}

// Starts the chunk on the buffer's own channel, else on a free one, else on
// a new one, else in place of the oldest play. Returns the channel or -1.
int StartOnChannel(SoundTable& table, const SoundSlot& slot, int b) {
    int channel = OwnedChannel(table, slot, b);
    if (channel >= 0) return Mix_PlayChannel(channel, slot.chunk, 0);
    channel = Mix_PlayChannel(-1, slot.chunk, 0);
    if (channel >= 0) return channel;
    if (table.channelCount < kMaxChannels) {
        int wanted = table.channelCount * 2 < kMaxChannels ? table.channelCount * 2 : kMaxChannels;
        table.channelCount = Mix_AllocateChannels(wanted);
        return Mix_PlayChannel(-1, slot.chunk, 0);
    }
    return Mix_PlayChannel(OldestChannel(table), slot.chunk, 0);
}

void ReleaseSlot(SoundSlot& slot) {
    if (slot.chunk) Mix_FreeChunk(slot.chunk);  // also halts any channel still on it
    int generation = slot.generation;
    slot = SoundSlot{};
    slot.generation = generation;
}

// Every slot is released first: no chunk plays the samples any more.
void ReleaseFiles(SoundTable& table) {
    for (int i = 0; i < table.nextFile; ++i) {
        SDL_free(table.files[i].pcm);
        table.files[i] = DecodedFile{};
    }
    table.nextFile = 0;
    table.fileByPath.clear();
}

}  // namespace

int SoundStart(void) {
    SoundTable& table = Table();
    if (table.deviceOpen) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1;
    // No format changes allowed: SDL converts for the device, so every sound
    // is decoded into one format whether or not a device opens.
    if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, kSoundChannels, kDeviceFrames, nullptr, 0) !=
        0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return -1;
    }
    table.channelCount = Mix_AllocateChannels(kFirstChannels);
    for (ChannelOwner& owner : table.owners) owner = ChannelOwner{};
    table.deviceOpen = true;
    return 0;
}

void SoundStop(void) {
    SoundTable& table = Table();
    KitDeleteAllSounds();
    SoundWorkStop();
    if (!table.deviceOpen) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    table.deviceOpen = false;
    table.channelCount = 0;
}

int KitLoadSound(const char* path, int bufferCount, int /*handle: always a new one*/) {
    if (!path) return -1;
    std::string resolved;
    struct stat named;
    if (ResolvePath(path, resolved, &named) != 0) return -1;
    SoundTable& table = Table();
    int file = FindDecodedFile(table, resolved, named);
    if (file < 0) {
        // Past the chart's share of memory, no new file is decoded.
        if (SoundWorkDecodedBytes() >= SoundWorkDecodedLimit()) return -1;
        // A file that cannot be read or whose header is broken fails here
        // and now; what goes wrong later leaves a sound that plays nothing.
        SoundSource* source = nullptr;
        if (OpenSoundSource(resolved.c_str(), &named, &source) != 0) return -1;
        if (table.loadedCount == kMaxSounds ||
            (file = AddDecodedFile(table, resolved, named)) < 0) {
            CloseSoundSource(source);
            return -1;
        }
        SoundWorkSubmit(file, source);
    }
    SoundSlot* slot = TakeFreeSlot(table);
    if (!slot) return -1;  // the file has a slot already, or is not added
    slot->file = file;
    ++table.files[file].users;
    slot->bufferCount = bufferCount < 1                  ? 1
                        : bufferCount > kMaxSoundBuffers ? kMaxSoundBuffers
                                                         : bufferCount;
    slot->nextBuffer = 0;
    for (PlayBuffer& buffer : slot->buffers) buffer = PlayBuffer{-1, 0};
    ++table.loadedCount;
    return slot->handle;
}

int KitSoundDecoding(int sound) {
    SoundTable& table = Table();
    SoundSlot* slot = FindSound(table, sound);
    if (!slot || !table.files[slot->file].decoding) return 0;
    if (SoundWorkBusy(slot->file)) return 1;
    // Done: its samples are put in place now, so its first play finds them.
    ReadySound(table, sound);
    return 0;
}

int KitPlaySound(int sound, int /*background: always*/, int /*fromStart: always*/) {
    SoundTable& table = Table();
    SoundSlot* slot = ReadySound(table, sound);
    if (!slot || !slot->chunk) return -1;
    int b = slot->nextBuffer;
    slot->nextBuffer = (b + 1) % slot->bufferCount;
    if (!table.deviceOpen) return 0;
    int channel = StartOnChannel(table, *slot, b);
    if (channel < 0 || channel >= kMaxChannels) return -1;
    unsigned order = ++table.playOrder;
    table.owners[channel] = ChannelOwner{slot->handle, b, order};
    slot->buffers[b] = PlayBuffer{channel, order};
    return 0;
}

int KitStopSound(int sound) {
    SoundTable& table = Table();
    SoundSlot* slot = ReadySound(table, sound);
    if (!slot) return -1;
    for (int b = 0; b < slot->bufferCount; ++b) {
        int channel = OwnedChannel(table, *slot, b);
        if (channel < 0) continue;
        Mix_HaltChannel(channel);
        table.owners[channel] = ChannelOwner{};
        slot->buffers[b].channel = -1;
    }
    return 0;
}

int KitDeleteAllSounds(void) {
    SoundTable& table = Table();
    SoundWorkCancelAll();
    if (table.deviceOpen) Mix_HaltChannel(-1);
    for (SoundSlot& slot : table.slots) {
        if (slot.handle != 0) ReleaseSlot(slot);
    }
    ReleaseFiles(table);
    for (ChannelOwner& owner : table.owners) owner = ChannelOwner{};
    table.loadedCount = 0;
    return 0;
}

int SoundPlayingBuffers(int sound) {
    SoundTable& table = Table();
    SoundSlot* slot = ReadySound(table, sound);
    if (!slot || !table.deviceOpen) return 0;
    int playing = 0;
    for (int b = 0; b < slot->bufferCount; ++b) {
        int channel = OwnedChannel(table, *slot, b);
        if (channel >= 0 && Mix_Playing(channel)) ++playing;
    }
    return playing;
}

unsigned SoundBufferPlayOrder(int sound, int buffer) {
    SoundTable& table = Table();
    SoundSlot* slot = ReadySound(table, sound);
    if (!slot || !table.deviceOpen || buffer < 0 || buffer >= slot->bufferCount) return 0;
    int channel = OwnedChannel(table, *slot, buffer);
    return channel >= 0 && Mix_Playing(channel) ? slot->buffers[buffer].order : 0;
}

int SoundMixerPlaying(void) { return Table().deviceOpen ? Mix_Playing(-1) : 0; }

int SoundLoadedCount(void) { return Table().loadedCount; }

long SoundFrames(int sound) {
    SoundSlot* slot = ReadySound(Table(), sound);
    if (!slot) return -1;
    return slot->chunk ? static_cast<long>(slot->chunk->alen / kSoundFrameBytes) : 0;
}

const uint8_t* SoundSamples(int sound, uint32_t* bytes) {
    *bytes = 0;
    SoundSlot* slot = ReadySound(Table(), sound);
    if (!slot || !slot->chunk) return nullptr;
    *bytes = slot->chunk->alen;
    return slot->chunk->abuf;
}

int SoundDecodeHere(const char* path, std::vector<uint8_t>& samples) {
    samples.clear();
    uint8_t* pcm = nullptr;
    uint32_t bytes = 0;
    if (DecodeSoundFile(path, &pcm, &bytes) != 0) return -1;
    samples.assign(pcm, pcm + bytes);
    SDL_free(pcm);
    return 0;
}

int SoundDecodesPending(void) { return SoundWorkPending(); }

int SoundWorkerThreads(void) { return SoundWorkThreads(); }

int SoundUsesThatWaited(void) { return SoundWorkWaitedTakes(); }

long long SoundDecodedBytes(void) { return SoundWorkDecodedBytes(); }

void SoundSetDecodedLimit(long long bytes) { SoundWorkSetDecodedLimit(bytes); }
