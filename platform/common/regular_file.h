// regular_file.h -- the one way the kits open a file to read: a regular file
// only, so that a FIFO, a device or a folder named by a chart never blocks the
// game.
#pragma once

#include <cstdio>

// Opens path (as it stands on this file system) for reading when it names a
// regular file. Nothing on the way can block: the name is checked, opened
// without blocking and the open file checked again, so a FIFO or device put
// in its place meanwhile is refused too. Returns a descriptor (closed on exec,
// reads blocking as usual) with the open file's size in *size (when not
// null), or -1.
int OpenRegularFile(const char* path, long long* size = nullptr);

// The same as a stream for binary reading; null when refused.
FILE* OpenRegularStream(const char* path);

// Reads count bytes from offset of the open file fd into bytes. Returns 0, or
// -1 when fewer could be read.
int ReadFileAt(int fd, long long offset, void* bytes, size_t count);
