// vorbis_reference.h -- a plain libvorbisfile decode into memory on one
// thread, the yardstick that the key-sound loader's speed is measured
// against. A header, so that it builds into the sound benchmark alone.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>

#include "platform/common/regular_file.h"

// Decodes the Ogg Vorbis file at path to 16-bit samples. Returns the frames
// decoded, -1 on failure.
inline long VorbisReferenceDecode(const char* path) {
    FILE* file = OpenRegularStream(path);
    if (file == nullptr) return -1;
    OggVorbis_File vf;
    // ov_open takes the file over once it succeeds.
    if (ov_open(file, &vf, nullptr, 0) != 0) {
        std::fclose(file);
        return -1;
    }
    vorbis_info* info = ov_info(&vf, -1);
    long frameBytes = info ? 2L * info->channels : 0;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    long capacity = (total > 0 ? static_cast<long>(total) : 44100) * frameBytes;
    char* pcm = capacity > 0 ? static_cast<char*>(std::malloc(capacity)) : nullptr;
    long filled = 0;
    while (pcm) {
        if (filled == capacity) {
            char* larger = static_cast<char*>(std::realloc(pcm, capacity * 2));
            if (!larger) break;
            pcm = larger;
            capacity *= 2;
        }
        int link = 0;
        long got = ov_read(&vf, pcm + filled, static_cast<int>(capacity - filled), 0, 2, 1, &link);
        if (got == OV_HOLE) continue;
        if (got <= 0) break;
        filled += got;
    }
    std::free(pcm);
    ov_clear(&vf);
    return frameBytes > 0 ? filled / frameBytes : -1;
}
