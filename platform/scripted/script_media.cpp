// script_media.cpp -- the scripted kit's images, movies and sounds: real files
// are found and their headers checked, nothing is decoded.
#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/scripted/media_probe.h"
#include "platform/scripted/script_state.h"

namespace {

// Resolves the path first and probes the header of the file found; a null path or one that does
// not resolve gives a default MediaInfo without probing anything.
MediaInfo ProbePath(const char* path) {
    std::string found;
    if (path == nullptr || ResolvePath(path, found) != 0) return {};
    return ProbeMedia(found);
}

// Handles are kImageHandleBase plus the entry's index, so the first image gets 0x100000 and the
// third 0x100002; -1 means every slot is taken by a live image.
int NewImage(int width, int height, bool movie) {
    ScriptState& s = Script();
    ScriptImage image;
    image.alive = true;
    image.width = width;
    image.height = height;
    image.movie = movie;
    // Until the vector holds kMaxHandlesPerKind entries each image gets a new slot, and released
    // slots are left alone.
    if (s.images.size() < static_cast<size_t>(kMaxHandlesPerKind)) {
        s.images.push_back(image);
        return kImageHandleBase + static_cast<int>(s.images.size()) - 1;
    }
    // Every handle number has been given: a released one is given again, as
    // the SDL kit makes room for a new image once one is released.
    for (size_t i = 0; i < s.images.size(); ++i) {
        if (s.images[i].alive) continue;
        s.images[i] = image;
        return kImageHandleBase + static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Handles below the base are rejected before the subtraction. A sound handle 0x200000 gives index
// 0x100000, which is beyond any vector that stops growing at 0x0FFFFF entries, so it names no
// image.
ScriptImage* LiveImage(int handle) {
    ScriptState& s = Script();
    if (handle < kImageHandleBase) return nullptr;
    size_t index = static_cast<size_t>(handle - kImageHandleBase);
    if (index >= s.images.size() || !s.images[index].alive) return nullptr;
    return &s.images[index];
}

// Image handles lie below kSoundHandleBase and fail the first check; font handles give indexes
// past the vector's end.
ScriptSound* LiveSound(int handle) {
    ScriptState& s = Script();
    if (handle < kSoundHandleBase) return nullptr;
    size_t index = static_cast<size_t>(handle - kSoundHandleBase);
    if (index >= s.sounds.size() || !s.sounds[index].alive) return nullptr;
    return &s.sounds[index];
}

// Movies get an image handle too, marked as movies. The call is recorded after the attempt, with
// live telling whether a handle was given and a null path recorded as empty text.
int KitLoadImage(const char* path, int /*flags*/) {
    MediaInfo info = ProbePath(path);
    int handle = -1;
    if (info.kind == MediaKind::Image || info.kind == MediaKind::Movie)
        handle = NewImage(info.width, info.height, info.kind == MediaKind::Movie);
    ScriptCall& call = RecordCall(ScriptOp::LoadImage);
    call.handle = handle;
    call.text = path != nullptr ? path : "";
    call.live = handle != -1;
    return handle;
}

// The call is recorded before any check, so a rejected grid still shows in the record with handle
// -1 and live false.
int KitLoadImageGrid(const char* path, int count, int across, int down, int cellWidth,
                     int cellHeight, int* handles, int /*flags*/) {
    ScriptCall& call = RecordCall(ScriptOp::LoadImageGrid);
    call.a = count;
    call.text = path != nullptr ? path : "";
    call.handle = -1;
    call.live = false;
    if (handles == nullptr || count <= 0) return -1;
    for (int i = 0; i < count; ++i) handles[i] = -1;
    // Once count is known to be positive, every handle is -1 at each failure below. The products
    // are taken in long long so large cell counts cannot overflow; for example, 4 cells across of
    // 32 pixels need an image at least 128 wide.
    MediaInfo info = ProbePath(path);
    // The grid must lie inside a still image.
    if (info.kind != MediaKind::Image || across <= 0 || down <= 0 || cellWidth <= 0 ||
        cellHeight <= 0 || static_cast<long long>(across) * down < count ||
        static_cast<long long>(across) * cellWidth > info.width ||
        static_cast<long long>(down) * cellHeight > info.height)
        return -1;
    // Each cell becomes its own still image of the cell's size.
    for (int i = 0; i < count; ++i) {
        handles[i] = NewImage(cellWidth, cellHeight, false);
        if (handles[i] == -1) {
            // Running out of slots part-way releases the cells already made, so a failed grid
            // leaves no live image. Their slots stay in the vector and can be given again.
            for (int k = 0; k < i; ++k) {
                LiveImage(handles[k])->alive = false;
                handles[k] = -1;
            }
            return -1;
        }
    }
    // Only the first cell's handle is recorded.
    call.handle = handles[0];
    call.live = true;
    return 0;
}

// A dead or foreign handle returns -1 and leaves both outputs untouched; either output pointer may
// be null.
int KitImageSize(int image, int* width, int* height) {
    ScriptImage* entry = LiveImage(image);
    if (entry == nullptr) return -1;
    if (width != nullptr) *width = entry->width;
    if (height != nullptr) *height = entry->height;
    return 0;
}

// The play type and flags are ignored. A still image accepts the call and returns 0 but is never
// marked playing.
int KitPlayMovieImage(int image, int /*playType*/, int /*flags*/) {
    ScriptCall& call = RecordCall(ScriptOp::PlayMovie);
    call.handle = image;
    ScriptImage* entry = LiveImage(image);
    call.live = entry != nullptr;
    if (entry == nullptr) return -1;
    if (entry->movie) entry->playing = true;
    return 0;
}

// The slot stays in the vector, so a second delete of the same handle returns -1 and is recorded
// as not live.
int KitDeleteImage(int image) {
    ScriptCall& call = RecordCall(ScriptOp::DeleteImage);
    call.handle = image;
    ScriptImage* entry = LiveImage(image);
    call.live = entry != nullptr;
    if (entry == nullptr) return -1;
    entry->alive = false;
    entry->playing = false;
    return 0;
}

// The buffer count is only recorded, and the third argument is ignored. Sound handles follow the
// image scheme above, counted from kSoundHandleBase.
int KitLoadSound(const char* path, int bufferCount, int /*handle*/) {
    ScriptState& s = Script();
    MediaInfo info = ProbePath(path);
    int handle = -1;
    if (info.kind == MediaKind::Sound) {
        ScriptSound sound;
        sound.alive = true;
        sound.path = path;
        if (s.sounds.size() < static_cast<size_t>(kMaxHandlesPerKind)) {
            s.sounds.push_back(sound);
            handle = kSoundHandleBase + static_cast<int>(s.sounds.size()) - 1;
        }
        // Every handle number has been given: a released one is given again,
        // as the SDL kit makes room once its sounds are deleted.
        for (size_t i = 0; handle == -1 && i < s.sounds.size(); ++i) {
            if (s.sounds[i].alive) continue;
            s.sounds[i] = sound;
            handle = kSoundHandleBase + static_cast<int>(i);
        }
    }
    ScriptCall& call = RecordCall(ScriptOp::LoadSound);
    call.handle = handle;
    call.a = bufferCount;
    call.text = path != nullptr ? path : "";
    call.live = handle != -1;
    return handle;
}

// Sounds load whole at once here: none is ever still decoding.
int KitSoundDecoding(int /*sound*/) { return 0; }

// Nothing is played; the call is only recorded, with live telling whether the handle names a live
// sound.
int KitPlaySound(int sound, int background, int fromStart) {
    ScriptCall& call = RecordCall(ScriptOp::PlaySound);
    call.handle = sound;
    call.a = background;
    call.b = fromStart;
    call.live = LiveSound(sound) != nullptr;
    return call.live ? 0 : -1;
}

int KitStopSound(int sound) {
    ScriptCall& call = RecordCall(ScriptOp::StopSound);
    call.handle = sound;
    call.live = LiveSound(sound) != nullptr;
    return call.live ? 0 : -1;
}

// The entries stay in place, so later loads keep getting new slots until kMaxHandlesPerKind and
// only then reuse these.
int KitDeleteAllSounds(void) {
    RecordCall(ScriptOp::DeleteAllSounds);
    for (ScriptSound& sound : Script().sounds) sound.alive = false;
    return 0;
}
