// sdl_sound_workers.cpp -- a queue of key sounds to decode and the threads
// that decode them, one per core. Everything a worker touches besides its own
// source is guarded by the pool's lock; the sound table stays with the game's
// thread, which takes each result when it first uses the sound.
#include "platform/sdl/sdl_sound_workers.h"

#include <SDL.h>
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>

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
    // Slots in the order queued. A slot that the game's thread took back is
    // no longer Queued and is passed over; each slot is queued at most once
    // between two cancels, so the ring never overflows.
    int queueHead = 0;
    int queueCount = 0;
    int queue[kMaxSounds] = {};
    Job jobs[kMaxSounds];
    int threadCount = 0;
    std::thread threads[kMaxWorkers];
};

WorkPool& Pool() {
    static WorkPool* pool = new WorkPool();
    return *pool;
}

// The next job still queued, or -1. Called with the lock held.
int PopQueued(WorkPool& pool) {
    while (pool.queueCount > 0) {
        int slot = pool.queue[pool.queueHead];
        pool.queueHead = (pool.queueHead + 1) % kMaxSounds;
        --pool.queueCount;
        if (pool.jobs[slot].state == JobState::Queued) return slot;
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

void WorkerLoop(WorkPool& pool) {
    std::unique_lock<std::mutex> hold(pool.lock);
    for (;;) {
        int slot = PopQueued(pool);
        if (slot < 0) {
            if (pool.stopping) {
                // SDL's WAV loader may leave an error text in this thread's
                // storage; SDL frees it only for threads it made itself.
                SDL_TLSCleanup();
                return;
            }
            ++pool.idle;
            pool.workReady.wait(hold);
            --pool.idle;
            continue;
        }
        Job& job = pool.jobs[slot];
        SoundSource* source = job.source;
        job.source = nullptr;
        job.state = JobState::Running;
        --pool.queued;
        ++pool.running;
        hold.unlock();
        uint8_t* pcm = nullptr;
        uint32_t bytes = 0;
        DecodeSoundSource(source, &pcm, &bytes);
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
    static bool heapKept = false;
    if (!heapKept) {
        // Each decode frees a few hundred kilobytes of buffers that the next
        // one asks for again; by default the C library hands them back to the
        // system every time, and a third of a short key sound's decoding went
        // to the page faults of taking them back.
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
        mallopt(M_TRIM_THRESHOLD, 8 << 20);
        heapKept = true;
    }
    int wanted = static_cast<int>(std::thread::hardware_concurrency());
    if (wanted < 1) wanted = 1;
    if (wanted > kMaxWorkers) wanted = kMaxWorkers;
    while (pool.threadCount < wanted) {
        try {
            pool.threads[pool.threadCount] = std::thread(WorkerLoop, std::ref(pool));
        } catch (...) {
            break;
        }
        ++pool.threadCount;
    }
}

}  // namespace

void SoundWorkSubmit(int slot, SoundSource* source) {
    WorkPool& pool = Pool();
    if (slot < 0 || slot >= kMaxSounds || !source) {
        CloseSoundSource(source);
        return;
    }
    if (pool.threadCount == 0) StartWorkers(pool);
    std::unique_lock<std::mutex> hold(pool.lock);
    Job& job = pool.jobs[slot];
    if (job.state != JobState::None || pool.queueCount == kMaxSounds) {
        // Never happens while the sound table hands out each slot once; a
        // second job for a slot would lose the first one's result.
        hold.unlock();
        CloseSoundSource(source);
        return;
    }
    job.source = source;
    job.state = JobState::Queued;
    pool.queue[(pool.queueHead + pool.queueCount) % kMaxSounds] = slot;
    ++pool.queueCount;
    ++pool.queued;
    if (pool.idle > 0) pool.workReady.notify_one();
}

void SoundWorkTake(int slot, uint8_t** pcm, uint32_t* bytes) {
    *pcm = nullptr;
    *bytes = 0;
    if (slot < 0 || slot >= kMaxSounds) return;
    WorkPool& pool = Pool();
    std::unique_lock<std::mutex> hold(pool.lock);
    Job& job = pool.jobs[slot];
    if (job.state == JobState::Queued || job.state == JobState::Running) ++pool.waitedTakes;
    if (job.state == JobState::Queued) {
        // Nobody has begun it: quicker here than behind the whole queue.
        SoundSource* source = job.source;
        job = Job{};
        --pool.queued;
        hold.unlock();
        DecodeSoundSource(source, pcm, bytes);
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

void SoundWorkCancelAll() {
    WorkPool& pool = Pool();
    std::unique_lock<std::mutex> hold(pool.lock);
    for (Job& job : pool.jobs) {
        if (job.state != JobState::Queued) continue;
        CloseSoundSource(job.source);
        job = Job{};
    }
    pool.queueHead = 0;
    pool.queueCount = 0;
    pool.queued = 0;
    pool.jobDone.wait(hold, [&pool] { return pool.running == 0; });
    pool.decodedBytes = 0;
    for (Job& job : pool.jobs) {
        if (job.state == JobState::Done) SDL_free(job.pcm);
        job = Job{};
    }
}

void SoundWorkStop() {
    WorkPool& pool = Pool();
    SoundWorkCancelAll();
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        pool.stopping = true;
    }
    pool.workReady.notify_all();
    for (int i = 0; i < pool.threadCount; ++i) pool.threads[i].join();
    pool.threadCount = 0;
    pool.stopping = false;
}

bool SoundWorkBusy(int slot) {
    if (slot < 0 || slot >= kMaxSounds) return false;
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    const Job& job = pool.jobs[slot];
    // A job that no worker can take is decoded by whoever takes it.
    if (job.state == JobState::Queued) return pool.threadCount > 0;
    return job.state == JobState::Running;
}

int SoundWorkPending() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.queued + pool.running;
}

int SoundWorkThreads() { return Pool().threadCount; }

int SoundWorkWaitedTakes() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.waitedTakes;
}

long long SoundWorkDecodedBytes() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.decodedBytes;
}

long long SoundWorkDecodedLimit() {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.decodedLimit;
}

void SoundWorkSetDecodedLimit(long long bytes) {
    WorkPool& pool = Pool();
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.decodedLimit = bytes;
}
