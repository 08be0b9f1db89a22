// sdl_window_update.cpp -- a kit thread that hands the software renderer's
// finished picture to the window system, so that the game's thread does not
// wait while the display server takes the pixels in.
//
// Only this thread's SDL_UpdateWindowSurface runs while an update is in
// flight; the game's thread waits for it to end before it touches the
// window's pixels again, before any readback of them, and at shut-down.
#include <condition_variable>
#include <mutex>

#include "platform/sdl/sdl_kit.h"

namespace {

struct WindowUpdateKit {
    // An SDL thread, so that SDL frees what it keeps per thread when it ends.
    SDL_Thread* thread = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    SDL_Window* window = nullptr;  // the window to update; null: none asked
    bool busy = false;
    bool stopping = false;
};

// Made on first use and never destroyed: Xlib ends the program with exit()
// when the display goes away, maybe while the thread waits here, and
// destroying the condition variable under a waiting thread would block that
// exit for ever.
WindowUpdateKit& Kit() {
    static WindowUpdateKit* kit = new WindowUpdateKit();
    return *kit;
}

int Run(void*) {
    WindowUpdateKit& updater = Kit();
    std::unique_lock<std::mutex> lock(updater.mutex);
    for (;;) {
        updater.changed.wait(lock, [&] { return updater.stopping || updater.window != nullptr; });
        if (updater.window == nullptr) return 0;  // stopping, nothing left to send
        SDL_Window* window = updater.window;
        lock.unlock();
        SDL_UpdateWindowSurface(window);
        lock.lock();
        updater.window = nullptr;
        updater.busy = false;
        updater.changed.notify_all();
        if (updater.stopping) return 0;
    }
}

}  // namespace

void SdlWindowUpdateWait() {
    WindowUpdateKit& updater = Kit();
    std::unique_lock<std::mutex> lock(updater.mutex);
    updater.changed.wait(lock, [&] { return !updater.busy; });
}

void SdlWindowUpdateSend(SDL_Window* window) {
    WindowUpdateKit& updater = Kit();
    std::unique_lock<std::mutex> lock(updater.mutex);
    updater.changed.wait(lock, [&] { return !updater.busy; });
    if (updater.thread == nullptr) {
        updater.stopping = false;
        updater.thread = SDL_CreateThread(Run, "window update", nullptr);
        // Without a thread of its own the update is sent from here.
        if (updater.thread == nullptr) {
            lock.unlock();
            SDL_UpdateWindowSurface(window);
            return;
        }
    }
    updater.window = window;
    updater.busy = true;
    updater.changed.notify_all();
}

void SdlWindowUpdateStop() {
    WindowUpdateKit& updater = Kit();
    {
        std::unique_lock<std::mutex> lock(updater.mutex);
        updater.stopping = true;
        updater.changed.notify_all();
    }
    if (updater.thread != nullptr) SDL_WaitThread(updater.thread, nullptr);
    updater.thread = nullptr;
    updater.window = nullptr;
    updater.busy = false;
    updater.stopping = false;
}
