// fuzz_work_folder.h -- a fuzz target's own folder for the files it writes:
// fresh and empty, in memory where there is a memory file system (rewriting
// a file on a disk's file system flushes it at every run), and removed at
// exit with everything in it.
#pragma once

#include <ftw.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_work_folder {

inline char path[96];

inline int RemoveEntry(const char* entry, const struct stat*, int, struct FTW*) {
    return std::remove(entry);
}

// Symbolic links are removed, never followed.
inline void RemoveAll() {
    if (path[0] != '\0') nftw(path, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

inline bool MakeUnder(const char* base, const char* name) {
    std::snprintf(path, sizeof path, "%s/vindaro_%s_XXXXXX", base, name);
    return mkdtemp(path) != nullptr;
}

}  // namespace fuzz_work_folder

// Makes the folder and returns its absolute path; aborts when it cannot.
// Called once, from LLVMFuzzerInitialize.
inline std::string FuzzWorkFolder(const char* name) {
    using namespace fuzz_work_folder;
    if (!MakeUnder("/dev/shm", name) && !MakeUnder("/tmp", name)) std::abort();
    std::atexit(RemoveAll);
    return path;
}

// Writes the bytes as the file at path. Returns false when it cannot.
inline bool WriteFuzzFile(const std::string& file, const uint8_t* data, size_t size) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}
