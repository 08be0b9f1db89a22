// sdl_instance_lock.cpp -- one copy of the game per window title and user: a
// lock file in the user's runtime folder (else in /tmp), held with flock while
// the kit runs and removed when the kit lets it go.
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
    std::string path;  // the name of fd's file, removed on release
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

// True while path still names fd's file: a copy that ends removes its lock
// file, so the file a copy opened may be gone by the time it gets the lock.
bool StillNamed(const std::string& path, int fd) {
    struct stat named, open;
    return lstat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

enum class Taken { Held, HeldElsewhere, Nowhere };

// Takes the lock of the file at path into *held. A file that was removed
// between its opening and its locking locks nothing (the next copy makes a
// new one), so then the path is opened anew.
Taken TakeLockFile(const std::string& path, int* held) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = OpenLockFile(path);
        if (fd < 0) return Taken::Nowhere;
        int locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR) locked = flock(fd, LOCK_EX | LOCK_NB);
        if (locked != 0) {
            bool elsewhere = errno == EWOULDBLOCK;
            close(fd);
            return elsewhere ? Taken::HeldElsewhere : Taken::Nowhere;
        }
        if (StillNamed(path, fd)) {
            *held = fd;
            return Taken::Held;
        }
        close(fd);
    }
    return Taken::Nowhere;
}

}  // namespace

int LockInstance(const char* title) {
    if (lock.fd >= 0) return 0;
    std::string name = EscapedTitle(title);
    std::string path;
    Taken taken = Taken::Nowhere;
    const char* folder = getenv("XDG_RUNTIME_DIR");
    if (folder != nullptr && folder[0] != '\0') {
        path = std::string(folder) + "/vindaro-" + name + ".lock";
        taken = TakeLockFile(path, &lock.fd);
    }
    // No runtime folder to write to: /tmp, under a name of this user's own, so
    // a second copy is still refused and other users' copies are not.
    if (taken == Taken::Nowhere) {
        path = "/tmp/vindaro-" + std::to_string(geteuid()) + "-" + name + ".lock";
        taken = TakeLockFile(path, &lock.fd);
    }
    // flock dies with its process, so a lock file left by a crash blocks
    // nobody. Nowhere to lock (someone else's file or a link in the way) must
    // not keep the game from starting.
    if (taken == Taken::HeldElsewhere) return -1;
    if (taken == Taken::Held) lock.path = path;
    return 0;
}

void UnlockInstance() {
    if (lock.fd < 0) return;
    // Removed while still held: a copy that opened it meanwhile finds it gone
    // once it gets the lock, and opens the path anew.
    if (StillNamed(lock.path, lock.fd)) unlink(lock.path.c_str());
    close(lock.fd);
    lock.fd = -1;
}
