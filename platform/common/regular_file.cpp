// regular_file.cpp -- opening files to read without ever blocking on a FIFO,
// a device or a folder.
#include "platform/common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int OpenRegularFile(const char* path, long long* size) {
    struct stat info;
    if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    // Opening a FIFO for reading waits for a writer unless O_NONBLOCK is set.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // O_NONBLOCK is the only status flag set at the open, so clearing every
    // one leaves reads blocking without asking for the flags first.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<long long>(info.st_size);
    return fd;
}

FILE* OpenRegularStream(const char* path) {
    int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "rb");
    if (stream == nullptr) close(fd);
    return stream;
}

int ReadFileAt(int fd, long long offset, void* bytes, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = pread(fd, static_cast<unsigned char*>(bytes) + got, count - got,
                          static_cast<off_t>(offset + static_cast<long long>(got)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        got += static_cast<size_t>(n);
    }
    return 0;
}
