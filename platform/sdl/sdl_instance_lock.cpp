// sdl_instance_lock.cpp -- one copy of the game per window title and user: a
// lock file in /tmp named after both, held with flock while the kit runs and
// removed when the kit lets it go.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_kit.h"

namespace {

struct LockKit {
    int fd = -1;
    std::string path;  // the name of fd's file, removed on release
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
LockKit& Kit() {
    static LockKit* kit = new LockKit();
    return *kit;
}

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

// One place whatever the environment, so that any two copies of one user
// meet there; the user's id in the name keeps other users' copies apart.
std::string LockPath(const char* title) {
    return "/tmp/vindaro-" + std::to_string(geteuid()) + "-" + EscapedTitle(title) + ".lock";
}

// Opens (or makes) a lock file of this user's own: never through a link, and
// only a regular file that this user owns, so that nobody else can hold it.
// Without one, *why tells what is in the way.
int OpenLockFile(const std::string& path, const char** why) {
    // Non-blocking: what is in the way may be a FIFO or a device.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        *why = errno == ELOOP ? "a link is in the way" : strerror(errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        *why = strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *why = "not a regular file";
    } else if (info.st_uid != geteuid()) {
        *why = "another user's file";
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

// True while path still names fd's file: a copy that ends removes its lock
// file, so the file a copy opened may be gone by the time it gets the Kit().
bool StillNamed(const std::string& path, int fd) {
    struct stat named, open;
    return lstat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

enum class Taken { Held, HeldElsewhere, Nowhere };

// Takes the lock of the file at path into *held. A file that was removed
// between its opening and its locking locks nothing (the next copy makes a
// new one), so then the path is opened anew. Nowhere: *why says why.
Taken TakeLockFile(const std::string& path, int* held, const char** why) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int fd = OpenLockFile(path, why);
        if (fd < 0) return Taken::Nowhere;
        int locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR) locked = flock(fd, LOCK_EX | LOCK_NB);
        if (locked != 0) {
            bool elsewhere = errno == EWOULDBLOCK;
            *why = strerror(errno);
            close(fd);
            return elsewhere ? Taken::HeldElsewhere : Taken::Nowhere;
        }
        if (StillNamed(path, fd)) {
            *held = fd;
            return Taken::Held;
        }
        close(fd);
    }
    *why = "the file kept going away";
    return Taken::Nowhere;
}

}  // namespace

int SdlLockInstance(const char* title) {
    if (Kit().fd >= 0) return 0;
    std::string path = LockPath(title);
    const char* why = "";
    // flock dies with its process, so a lock file left by a crash blocks
    // nobody.
    switch (TakeLockFile(path, &Kit().fd, &why)) {
        case Taken::Held:
            Kit().path = path;
            return 0;
        case Taken::HeldElsewhere:
            return -1;
        case Taken::Nowhere:
            break;
    }
    // Whatever is in the way must not keep the game from starting.
    fprintf(stderr, "vindaro: no lock against a second copy at %s (%s): starting without it\n",
            path.c_str(), why);
    return 0;
}

void SdlUnlockInstance() {
    if (Kit().fd < 0) return;
    // Removed while still held: a copy that opened it meanwhile finds it gone
    // once it gets the lock, and opens the path anew.
    if (StillNamed(Kit().path, Kit().fd)) unlink(Kit().path.c_str());
    close(Kit().fd);
    Kit().fd = -1;
}
