// sdl_instance_lock.cpp -- one copy of the game per window title: a lock file
// in the user's runtime folder, held with flock while the kit runs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_kit.h"

namespace {

struct InstanceLock {
    int fd = -1;
};

InstanceLock lock;

// The title may hold any byte (Shift-JIS included): everything but letters
// and digits is written as hex so the name is always a plain file name.
std::string LockPath(const char* title) {
    const char* folder = getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || folder[0] == '\0') folder = "/tmp";
    std::string path = std::string(folder) + "/vindaro-";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(title); *p != 0; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) {
            path += static_cast<char>(*p);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", *p);
            path += hex;
        }
    }
    return path + ".lock";
}

}  // namespace

int LockInstance(const char* title) {
    if (lock.fd >= 0) return 0;
    int fd = open(LockPath(title).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A folder we cannot write to must not keep the game from starting.
    if (fd < 0) return 0;
    // flock dies with its process, so a lock file left by a crash blocks
    // nobody.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? -1 : 0;
    }
    lock.fd = fd;
    return 0;
}

void UnlockInstance() {
    if (lock.fd < 0) return;
    close(lock.fd);
    lock.fd = -1;
}
