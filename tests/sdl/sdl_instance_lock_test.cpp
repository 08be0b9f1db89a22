// sdl_instance_lock_test.cpp -- one copy of the game per title and user,
// whatever each copy's environment: the lock lives at one place in /tmp. What
// stands in the way there lets the game start, unlocked, and says so in one
// line. The lock file goes when the kit ends, without ever letting two copies
// run. The other copies are child processes.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <ostream>
#include <string>

#include "platform/sdl/sdl_kit.h"
#include "tests/child_process.h"
#include "tests/kit_test_files.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// What a copy's XDG_RUNTIME_DIR holds.
enum class Runtime { Unset, Folder, Missing, NotAFolder, Unwritable };

// Sets XDG_RUNTIME_DIR of this process as runtime says, making what it names
// at base.
void SetRuntime(Runtime runtime, const std::string& base) {
    switch (runtime) {
        case Runtime::Unset:
            unsetenv("XDG_RUNTIME_DIR");
            return;
        case Runtime::Folder:
            mkdir(base.c_str(), 0700);
            break;
        case Runtime::Missing:
            break;
        case Runtime::NotAFolder:
            close(open(base.c_str(), O_WRONLY | O_CREAT, 0600));
            break;
        case Runtime::Unwritable:
            mkdir(base.c_str(), 0500);
            break;
    }
    setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
}

// Waits for child at most ms milliseconds, then kills it.
void EndWithin(pid_t child, int ms) {
    int status;
    for (int i = 0; i < ms / 10 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
}

// Another copy of the game: a child that starts the kit under title, says
// how that went, and runs until its release pipe closes.
struct OtherCopy {
    pid_t pid = -1;
    int started = -2;  // its KitInit result; -2 when it never said
    int release = -1;  // closing it ends the copy

    void Start(const std::string& title, Runtime runtime = Runtime::Unset,
               const std::string& runtimeBase = "") {
        int report[2], hold[2];
        if (pipe(report) != 0) return;
        if (pipe(hold) != 0) {
            close(report[0]);
            close(report[1]);
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(report[0]);
            close(hold[1]);
            SetRuntime(runtime, runtimeBase);
            KitSetWindowTitle(title.c_str());
            char result = static_cast<char>(KitInit());
            (void)!write(report[1], &result, 1);
            char byte;
            (void)!read(hold[0], &byte, 1);
            KitEnd();
            _exit(0);
        }
        close(report[1]);
        close(hold[0]);
        release = hold[1];
        pollfd watch = {report[0], POLLIN, 0};
        char result;
        if (pid > 0 && poll(&watch, 1, 30000) == 1 && read(report[0], &result, 1) == 1) {
            started = result;
        }
        close(report[0]);
    }

    // Ends the copy, waiting for it at most ten seconds.
    void End() {
        if (release >= 0) close(release);
        release = -1;
        if (pid > 0) EndWithin(pid, 10000);
        pid = -1;
    }
    ~OtherCopy() { End(); }
};

struct SdlInstanceLockTest : ::testing::Test {
    KitTempFolder folder;
    std::string title = "VindaroInstanceLock" + std::to_string(getpid());

    std::string LockFile() const { return LockFileOf(title); }
    void SetUp() override { KitSetWindowTitle(title.c_str()); }
    void TearDown() override {
        KitEnd();
        unsetenv("XDG_RUNTIME_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(LockFile(), ignored);
        unlink(("/tmp/vindaro-65534-" + title + ".lock").c_str());
    }
};

TEST_F(SdlInstanceLockTest, LockFileGoesWithTheKit) {
    ASSERT_EQ(KitInit(), 0);
    EXPECT_TRUE(std::filesystem::exists(LockFile()));
    KitEnd();
    EXPECT_FALSE(std::filesystem::exists(LockFile())) << "left behind";
}

TEST_F(SdlInstanceLockTest, LockFileLeftByACopyThatDiedBlocksNobody) {
    ChildRun died = RunInChild(
        [this] {
            KitSetWindowTitle(title.c_str());
            return KitInit() == 0 ? 0 : 1;  // and ends without KitEnd
        },
        30000);
    ASSERT_TRUE(died.ended);
    ASSERT_EQ(died.exitCode, 0) << died.errors;
    ASSERT_TRUE(std::filesystem::exists(LockFile()));
    EXPECT_EQ(KitInit(), 0);
    KitEnd();
    EXPECT_FALSE(std::filesystem::exists(LockFile())) << "left behind";
}

TEST_F(SdlInstanceLockTest, RefusedCopyLeavesTheLockToTheCopyThatHoldsIt) {
    OtherCopy first;
    first.Start(title);
    ASSERT_EQ(first.started, 0);
    ASSERT_EQ(KitInit(), -1);
    KitEnd();
    EXPECT_TRUE(std::filesystem::exists(LockFile())) << "removed by the refused copy";
    OtherCopy third;
    third.Start(title);
    EXPECT_EQ(third.started, -1) << "the refused copy's end let a third one in";
}

TEST_F(SdlInstanceLockTest, CopiesOfAnotherUserAreNotBlocked) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a copy as another user";
    OtherCopy first;
    first.Start(title);
    ASSERT_EQ(first.started, 0);
    ChildRun other = RunInChild(
        [this] {
            if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
            KitSetWindowTitle(title.c_str());
            return KitInit() == 0 ? 0 : 1;
        },
        30000);
    EXPECT_TRUE(other.ended);
    EXPECT_EQ(other.exitCode, 0) << "1: refused; 2: could not become another user";
}

// Two copies whose runtime folders differ, or are unset for one of them.
struct EnvironmentCase {
    const char* name;
    Runtime first, second;
};

void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

struct SdlLockEnvironmentTest : SdlInstanceLockTest,
                                ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(SdlLockEnvironmentTest, SecondCopyIsRefused) {
    const EnvironmentCase& c = GetParam();
    OtherCopy first;
    first.Start(title, c.first, folder.Path("first"));
    ASSERT_EQ(first.started, 0) << "the first copy starts";
    SetRuntime(c.second, folder.Path("second"));
    EXPECT_EQ(KitInit(), -1) << "a second copy of the same user is refused";
    EXPECT_NE(KitProcessMessages(), 0) << "and opens no window";
    first.End();
    EXPECT_EQ(KitInit(), 0) << "once the first copy has ended";

    struct stat info;
    ASSERT_EQ(lstat(LockFile().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
}

const EnvironmentCase kEnvironmentCases[] = {
    {"FirstSetSecondUnset", Runtime::Folder, Runtime::Unset},
    {"FirstUnsetSecondSet", Runtime::Unset, Runtime::Folder},
    {"EachItsOwnFolder", Runtime::Folder, Runtime::Folder},
    {"BothUnset", Runtime::Unset, Runtime::Unset},
    {"SecondMissing", Runtime::Unset, Runtime::Missing},
    {"SecondNotAFolder", Runtime::Unset, Runtime::NotAFolder},
    {"SecondUnwritable", Runtime::Folder, Runtime::Unwritable},
};

INSTANTIATE_TEST_SUITE_P(Runtime, SdlLockEnvironmentTest, ::testing::ValuesIn(kEnvironmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What someone else may have put where the lock file goes.
enum class Planted { Link, LinkToOwnFile, Folder, Fifo, OtherUsersFile };

struct PlantedCase {
    const char* name;
    Planted planted;
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

struct SdlLockPlantedTest : SdlInstanceLockTest, ::testing::WithParamInterface<PlantedCase> {
    // Puts the thing at the lock file's place; 0 or -1.
    int Plant(Planted planted) const {
        std::string lockFile = LockFile();
        const char* path = lockFile.c_str();
        switch (planted) {
            case Planted::Link:
                return symlink(folder.Path("target").c_str(), path);
            case Planted::LinkToOwnFile:
                return symlink(folder.Write("target", "x").c_str(), path);
            case Planted::Folder:
                return mkdir(path, 0700);
            case Planted::Fifo:
                return mkfifo(path, 0600);
            case Planted::OtherUsersFile:
                close(open(path, O_WRONLY | O_CREAT | O_EXCL, 0600));
                return chown(path, 65534, 65534);
        }
        return -1;
    }
};

TEST_P(SdlLockPlantedTest, GameStartsWithoutTheLockAndSaysSo) {
    const PlantedCase& c = GetParam();
    if (c.planted == Planted::OtherUsersFile && geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user";
    }
    std::string lockFile = LockFile();
    ASSERT_EQ(Plant(c.planted), 0);
    struct stat before;
    ASSERT_EQ(lstat(lockFile.c_str(), &before), 0);

    ChildRun run = RunInChild(
        [this] {
            KitSetWindowTitle(title.c_str());
            if (KitInit() != 0) return 1;
            KitEnd();
            return 0;
        },
        30000);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << "the game did not start: " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(lockFile), std::string::npos) << run.errors;

    struct stat after;
    ASSERT_EQ(lstat(lockFile.c_str(), &after), 0) << "what was planted was removed";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (c.planted == Planted::Link) {
        EXPECT_FALSE(std::filesystem::exists(folder.Path("target"))) << "the link was followed";
    }
}

const PlantedCase kPlantedCases[] = {
    {"Link", Planted::Link},
    {"LinkToOwnFile", Planted::LinkToOwnFile},
    {"Folder", Planted::Folder},
    {"Fifo", Planted::Fifo},
    {"OtherUsersFile", Planted::OtherUsersFile},
};

INSTANTIATE_TEST_SUITE_P(Planted, SdlLockPlantedTest, ::testing::ValuesIn(kPlantedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the copies of the race below count together, in memory they share.
struct RaceCounts {
    std::atomic<int> holding{0};   // copies holding the lock now
    std::atomic<int> together{0};  // times a copy got it while another held it
    std::atomic<int> held{0};      // times a copy got it
};

// Copies that start and end over and over under one title, each removing
// its lock file as it ends: still no two ever hold the lock at once (a copy
// that got the lock of a file removed meanwhile must not count it).
TEST(SdlLockRace, CopiesComingAndGoingNeverRunTogether) {
    constexpr int kCopies = 4, kRounds = 3000;
    std::string title = "VindaroLockRace" + std::to_string(getpid());
    void* shared = mmap(nullptr, sizeof(RaceCounts), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    RaceCounts& counts = *new (shared) RaceCounts;
    pid_t copies[kCopies];
    for (pid_t& copy : copies) {
        copy = fork();
        if (copy != 0) continue;
        for (int i = 0; i < kRounds; ++i) {
            if (SdlLockInstance(title.c_str()) != 0) continue;
            if (counts.holding.fetch_add(1) != 0) counts.together.fetch_add(1);
            counts.held.fetch_add(1);
            sched_yield();
            counts.holding.fetch_sub(1);
            SdlUnlockInstance();
        }
        _exit(0);
    }
    for (pid_t copy : copies) {
        if (copy > 0) EndWithin(copy, 60000);
    }
    for (pid_t copy : copies) EXPECT_GT(copy, 0) << "a copy could not be started";
    EXPECT_GT(counts.held.load(), 0);
    EXPECT_EQ(counts.together.load(), 0) << "times two copies held the lock together";
    EXPECT_FALSE(std::filesystem::exists(LockFileOf(title))) << "left behind";
    unlink(LockFileOf(title).c_str());
    munmap(shared, sizeof(RaceCounts));
}

}  // namespace
