// kit_files.h -- the open-file table behind KitOpenFile, KitReadLine and
// KitCloseFile, as the kits and their tests see it.
#pragma once

// Open files at most at once; handles run from 1 to this.
constexpr int KitMaxOpenFiles = 256;

// Called after every KitOpenFile (handle 0 on failure) and KitCloseFile
// (wasOpen 0 for a handle that named no open file). Either may be null.
struct KitFileObserver {
    void (*opened)(const char* path, int handle) = nullptr;
    void (*closed)(int handle, int wasOpen) = nullptr;
};
void SetKitFileObserver(KitFileObserver observer);

// Files open now.
int KitOpenFileCount();

// Closes every open file (a fresh start for tests).
void KitCloseAllFiles();
