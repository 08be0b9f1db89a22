// kit_files.h -- the open-file table behind KitOpenFile, KitReadLine and
// KitCloseFile, as the kits and their tests see it.
#pragma once

// Open files at most at once; handles run from 1 to this.
constexpr int kMaxOpenFiles = 256;

// Called after every KitOpenFile (handle 0 on failure) and KitCloseFile
// (wasOpen 0 for a handle that named no open file). Either may be null.
struct FileObserver {
    void (*opened)(const char* path, int handle) = nullptr;
    void (*closed)(int handle, int wasOpen) = nullptr;
};
void SetFileObserver(FileObserver observer);

// Files open now.
int OpenFileCount();

// Closes every open file (a fresh start for tests).
void CloseAllFiles();
