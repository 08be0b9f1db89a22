// sdl_instance_lock.cpp -- one copy of the game per window title and user: a
// lock file in the user's runtime folder (else in /tmp), held with flock while
// the kit runs.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
std::string EscapedTitle(const char* title) {
    std::string name;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(title); *p != 0; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9')) {
            name += static_cast<char>(*p);
        } else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", *p);
            name += hex;
        }
    }
    return name;
}

// Opens (or makes) a lock file of this user's own: never through a link, and
// only a regular file that this user owns, so that nobody else can hold it.
int OpenLockFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int LockInstance(const char* title) {
    if (lock.fd >= 0) return 0;
    std::string name = EscapedTitle(title);
    int fd = -1;
    const char* folder = getenv("XDG_RUNTIME_DIR");
    if (folder != nullptr && folder[0] != '\0') {
        fd = OpenLockFile(std::string(folder) + "/vindaro-" + name + ".lock");
    }
    // No runtime folder to write to: /tmp, under a name of this user's own, so
    // a second copy is still refused and other users' copies are not.
    if (fd < 0) {
        fd = OpenLockFile("/tmp/vindaro-" + std::to_string(geteuid()) + "-" + name + ".lock");
    }
    // Nowhere to lock (someone else's file or a link in the way) must not keep
    // the game from starting.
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
