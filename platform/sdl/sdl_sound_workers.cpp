// sdl_sound_workers.cpp -- a queue of key sounds to decode and the threads
// that decode them, one per core. Everything a worker touches besides its own
// source is guarded by the pool's lock; the sound table stays with the game's
// thread, which takes each result when it first uses the sound.
#include "platform/sdl/sdl_sound_workers.h"

#include <SDL.h>
#include <malloc.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

constexpr int kMaxWorkers = 64;

enum class JobState { None, Queued, Running, Done };

struct Job {
    JobState state = JobState::None;
    SoundSource* source = nullptr;  // while queued
    uint8_t* pcm = nullptr;         // once done
    uint32_t bytes = 0;
};

struct WorkPool {
    std::mutex lock;
    std::condition_variable workReady;  // a job was queued, or the threads are to end
    std::condition_variable jobDone;
    bool stopping = false;
    int idle = 0;         // workers waiting for a job
    int running = 0;      // jobs a worker decodes now
    int queued = 0;       // jobs waiting
    int waitedTakes = 0;  // takes that found their job not done yet
    // Samples decoded since the last cancel, the sounds of one chart, and
    // the most they may come to.
    long long decodedBytes = 0;
    long long decodedLimit = kMaxDecodedBytes;
    // Jobs in the order queued. One that the game's thread took back is no
    // longer Queued and is passed over.
    std::deque<int> queue;
    Job jobs[kMaxSounds];
    int threadCount = 0;
    // SDL threads, so that SDL frees what its WAV loader keeps per thread.
    SDL_Thread* threads[kMaxWorkers] = {};
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
WorkPool& Pool() {
    static WorkPool* pool = new WorkPool();
    return *pool;
}

// The next job still queued, or -1. Called with the lock held.
int PopQueued(WorkPool& pool) {
    while (!pool.queue.empty()) {
        int job = pool.queue.front();
        pool.queue.pop_front();
        if (pool.jobs[job].state == JobState::Queued) return job;
    }
    return -1;
}

// Counts a decoded sound against the limit, or drops it when it would pass
// the limit: that sound then plays nothing, and the limit counts as reached,
// so that no further file is loaded. Called with the lock held.
void CountDecoded(WorkPool& pool, uint8_t** pcm, uint32_t* bytes) {
    if (*pcm == nullptr) return;
    if (pool.decodedBytes + *bytes > pool.decodedLimit) {
        SDL_free(*pcm);
        *pcm = nullptr;
        *bytes = 0;
        pool.decodedBytes = pool.decodedLimit;
        return;
    }
    pool.decodedBytes += *bytes;
}

int WorkerLoop(void*) {
    WorkPool& pool = Pool();
    std::unique_lock<std::mutex> hold(pool.lock);
    for (;;) {
        int index = PopQueued(pool);
        if (index < 0) {
            if (pool.stopping) return 0;
            ++pool.idle;
            pool.workReady.wait(hold);
            --pool.idle;
            continue;
        }
        Job& job = pool.jobs[index];
        SoundSource* source = job.source;
        job.source = nullptr;
        job.state = JobState::Running;
        --pool.queued;
        ++pool.running;
        hold.unlock();
        uint8_t* pcm = nullptr;
        uint32_t bytes = 0;
        SdlDecodeSoundSource(source, &pcm, &bytes);
        hold.lock();
        CountDecoded(pool, &pcm, &bytes);
        job.pcm = pcm;
        job.bytes = bytes;
        job.state = JobState::Done;
        --pool.running;
        pool.jobDone.notify_all();
    }
}

// One worker per core. Threads that cannot start are done without: a job no
// worker takes is decoded by the game's thread when the sound is first used.
void StartWorkers(WorkPool& pool) {
    // Kept although it is a policy for the whole process: each resampling
    // frees a few hundred kilobytes that the next one asks for again, and by
    // default the C library hands them back to the system every time; the
    // page faults of taking them back made loading WAV key sounds 1.5 to 4
    // times slower. The price: some 40 MB more kept resident between songs.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    int wanted = SDL_GetCPUCount();
    if (wanted < 1) wanted = 1;
    if (wanted > kMaxWorkers) wanted = kMaxWorkers;
    while (pool.threadCount < wanted) {
        SDL_Thread* thread = SDL_CreateThread(WorkerLoop, "sound decode", nullptr);
        if (thread == nullptr) break;
        pool.threads[pool.threadCount++] = thread;
    }
}

}  // namespace

void SdlSoundWorkSubmit(int index, SoundSource* source) {
    WorkPool& pool = Pool();
    if (index < 0 || index >= kMaxSounds || !source) {
        SdlCloseSoundSource(source);
        return;
    }
    if (pool.threadCount == 0) StartWorkers(pool);
    std::unique_lock<std::mutex> hold(pool.lock);
    Job& job = pool.jobs[index];
    if (job.state != JobState::None) {
        // Never happens while the sound table hands out each file once; a
        // second job for it would lose the first one's result.
        hold.unlock();
        SdlCloseSoundSource(source);
        return;
    }
    job.source = source;
    job.state = JobState::Queued;
    pool.queue.push_back(index);
    ++pool.queued;
    if (pool.idle > 0) pool.workReady.notify_one();
}

void SdlSoundWorkTake(int index, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    if (index < 0 || index >= kMaxSounds) return;
    WorkPool& pool = Pool();
    std::unique_lock<std::mutex> hold(pool.lock);
    Job& job = pool.jobs[index];
    if (job.state == JobState::Queued || job.state == JobState::Running) ++pool.waitedTakes;
    if (job.state == JobState::Queued) {
        // Nobody has begun it: quicker here than behind the whole queue.
        SoundSource* source = job.source;
        job = Job{};
        --pool.queued;
        hold.unlock();
        SdlDecodeSoundSource(source, pcm, bytes);
        hold.lock();
        CountDecoded(pool, pcm, bytes);
        return;
    }
    pool.jobDone.wait(hold, [&job] { return job.state != JobState::Running; });
    if (job.state == JobState::Done) {
        *pcm = job.pcm;
        *bytes = job.bytes;
    }
    job = Job{};
}

bool SdlSoundWorkBusy(int index) {
    if (index < 0 || index >= kMaxSounds) return false;
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    const Job& job = pool.jobs[index];
    // A job that no worker can take is decoded by whoever takes it.
    if (job.state == JobState::Queued) return pool.threadCount > 0;
    return job.state == JobState::Running;
}

bool SdlSoundWorkFull() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.decodedBytes >= pool.decodedLimit;
}

void SdlSoundWorkCancelAll() {
    WorkPool& pool = Pool();
    std::unique_lock<std::mutex> hold(pool.lock);
    for (Job& job : pool.jobs) {
        if (job.state != JobState::Queued) continue;
        SdlCloseSoundSource(job.source);
        job = Job{};
    }
    pool.queue.clear();
    pool.queued = 0;
    pool.jobDone.wait(hold, [&pool] { return pool.running == 0; });
    pool.decodedBytes = 0;
    for (Job& job : pool.jobs) {
        if (job.state == JobState::Done) SDL_free(job.pcm);
        job = Job{};
    }
}

void SdlSoundWorkStop() {
    WorkPool& pool = Pool();
    SdlSoundWorkCancelAll();
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        pool.stopping = true;
    }
    pool.workReady.notify_all();
    for (int i = 0; i < pool.threadCount; ++i) {
        SDL_WaitThread(pool.threads[i], nullptr);
        pool.threads[i] = nullptr;
    }
    pool.threadCount = 0;
    pool.stopping = false;
}

int SdlTestSoundDecodesPending() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.queued + pool.running;
}

int SdlTestSoundWorkerThreads() { return Pool().threadCount; }

int SdlTestSoundUsesThatWaited() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.waitedTakes;
}

long long SdlTestSoundDecodedBytes() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.decodedBytes;
}

void SdlTestSetSoundDecodedLimit(long long bytes) {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.decodedLimit = bytes;
}
