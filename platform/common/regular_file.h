// regular_file.h -- the one way the kits open a file to read: a regular file
// only, so that a FIFO, a device or a folder named by a chart never blocks the
// game.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <vector>

// Opens path (as it stands on this file system) for reading when it names a
// regular file. Nothing on the way can block: the name is checked, opened
// without blocking and the open file checked again, so a FIFO or device put
// in its place meanwhile is refused too. Returns a descriptor (closed on exec,
// reads blocking as usual), or -1.
int OpenRegularFile(const char* path);

// The same, for a name the caller has just passed to stat(), with what it
// gave in *named (when null, asked here), and the size of the file opened in
// *size (when not null), as the open file itself gave it.
int OpenRegularFile(const char* path, const struct stat* named, long long* size);

// The same as a stream for binary reading; null when refused.
FILE* OpenRegularStream(const char* path);

// Reads count bytes from offset of the open file fd into bytes. Returns 0, or
// -1 when fewer could be read.
int ReadFileAt(int fd, long long offset, void* bytes, size_t count);

// Reads the whole regular file at path (named as above) into bytes. An empty
// file, or one of more than maxBytes, fails. Returns 0 or -1.
int ReadRegularFile(const char* path, const struct stat* named, long long maxBytes,
                    std::vector<unsigned char>& bytes);
