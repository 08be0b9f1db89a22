// sdl_instance_lock_test.cpp -- one copy of the game also where the runtime
// folder is unset, missing or cannot be written: the lock then lives in /tmp,
// per user. The lock file goes when the kit ends, without ever letting two
// copies run. The other copy is a child process.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <new>
#include <ostream>
#include <string>

#include "platform/sdl/sdl_kit.h"
#include "tests/child_process.h"
#include "tests/kit_test_files.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

enum class Runtime { Unset, Missing, NotAFolder, Unwritable };

struct RuntimeCase {
    const char* name;
    Runtime runtime;
};

void PrintTo(const RuntimeCase& c, std::ostream* out) { *out << c.name; }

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

    void Start(const std::string& title) {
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

struct SdlLockFallbackTest : ::testing::TestWithParam<RuntimeCase> {
    KitTempFolder folder;
    std::string title = "VindaroLockFallback" + std::to_string(getpid());

    std::string FallbackLock(uid_t user) const {
        return "/tmp/vindaro-" + std::to_string(user) + "-" + title + ".lock";
    }
    void SetUp() override {
        switch (GetParam().runtime) {
            case Runtime::Unset:
                unsetenv("XDG_RUNTIME_DIR");
                break;
            case Runtime::Missing:
                setenv("XDG_RUNTIME_DIR", folder.Path("missing").c_str(), 1);
                break;
            case Runtime::NotAFolder:
                setenv("XDG_RUNTIME_DIR", folder.Write("file", "x").c_str(), 1);
                break;
            case Runtime::Unwritable:
                if (geteuid() == 0) GTEST_SKIP() << "every folder is writable for root";
                setenv("XDG_RUNTIME_DIR", folder.MakeFolder("locked").c_str(), 1);
                chmod(folder.Path("locked").c_str(), 0500);
                break;
        }
        KitSetWindowTitle(title.c_str());
    }
    void TearDown() override {
        KitEnd();
        unsetenv("XDG_RUNTIME_DIR");
        unlink(FallbackLock(geteuid()).c_str());
        unlink(FallbackLock(65534).c_str());
    }
};

TEST_P(SdlLockFallbackTest, SecondCopyIsRefused) {
    OtherCopy first;
    first.Start(title);
    ASSERT_EQ(first.started, 0) << "the first copy starts";
    EXPECT_EQ(KitInit(), -1) << "a second copy of the same user is refused";
    EXPECT_NE(KitProcessMessages(), 0) << "and opens no window";
    KitEnd();
    OtherCopy third;
    third.Start(title);
    EXPECT_EQ(third.started, -1) << "the refused copy's end let a third one in";
    third.End();
    first.End();
    EXPECT_EQ(KitInit(), 0) << "once the first copy has ended";

    struct stat info;
    ASSERT_EQ(lstat(FallbackLock(geteuid()).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
}

TEST_P(SdlLockFallbackTest, LockFileGoesWithTheKit) {
    ASSERT_EQ(KitInit(), 0);
    EXPECT_TRUE(std::filesystem::exists(FallbackLock(geteuid())));
    KitEnd();
    EXPECT_FALSE(std::filesystem::exists(FallbackLock(geteuid()))) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(Runtime, SdlLockFallbackTest,
                         ::testing::Values(RuntimeCase{"Unset", Runtime::Unset},
                                           RuntimeCase{"Missing", Runtime::Missing},
                                           RuntimeCase{"NotAFolder", Runtime::NotAFolder},
                                           RuntimeCase{"Unwritable", Runtime::Unwritable}),
                         [](const auto& info) { return std::string(info.param.name); });

using SdlLockFallbackUnsetTest = SdlLockFallbackTest;

TEST_P(SdlLockFallbackUnsetTest, CopiesOfAnotherUserAreNotBlocked) {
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

TEST_P(SdlLockFallbackUnsetTest, LinkAtTheLockIsNotFollowed) {
    std::string target = folder.Path("target");
    ASSERT_EQ(symlink(target.c_str(), FallbackLock(geteuid()).c_str()), 0);
    EXPECT_EQ(KitInit(), 0) << "the game still starts";
    EXPECT_FALSE(std::filesystem::exists(target)) << "the link was followed";
}

INSTANTIATE_TEST_SUITE_P(Runtime, SdlLockFallbackUnsetTest,
                         ::testing::Values(RuntimeCase{"Unset", Runtime::Unset}),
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
            if (LockInstance(title.c_str()) != 0) continue;
            if (counts.holding.fetch_add(1) != 0) counts.together.fetch_add(1);
            counts.held.fetch_add(1);
            sched_yield();
            counts.holding.fetch_sub(1);
            UnlockInstance();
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
