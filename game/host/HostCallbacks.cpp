#include "game/host/HostCallbacks.h"

#include "engine/jni/HostCallRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/services/XRGameEvCenter.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> pending;
    // Static initialisation runs on the thread that starts the process; launch confirms it.
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& queue() {
    static Queue q;
    return q;
}

[[maybe_unused]] const Queue* const kEarly = &queue(); // pins the main thread before main() runs
int drainTarget; // its address names the drain timer in the scheduler

// The purchase result as a host that delivers by name sends it: a decimal 32-bit integer.
bool parseResult(const std::string& text, jint& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Hosts that deliver callbacks by name (the headless runner, scripts) reach the same entry
// points the native host calls.
void nameEntryPoints() {
    tw::HostCallRegistry::add("closeVideo", [](const std::string& arg) {
        if (!arg.empty()) return false;
        Java_com_vantor_tilewend_AppActivity_closeVideo(nullptr, nullptr);
        return true;
    });
    tw::HostCallRegistry::add("paypResult", [](const std::string& arg) {
        jint result = 0;
        if (!parseResult(arg, result)) return false;
        Java_com_vantor_tilewend_AppActivity_paypResult(nullptr, nullptr, result);
        return true;
    });
}

} // namespace

void HostCallbacks::bindMainThread() {
    nameEntryPoints();
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        queue().mainThread = std::this_thread::get_id();
    }
    tw::Director::getInstance()->getScheduler()->scheduleOnFrames([](float) { drainQueue(); },
                                                                  &drainTarget, "host_callbacks");
}

bool HostCallbacks::isMainThread() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    return queue().mainThread == std::this_thread::get_id();
}

void HostCallbacks::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    if (isMainThread()) {
        // A host callback may come between the frames of a loop that sleeps while nothing
        // moves: it wakes before the callback, which may start something, and draws after.
        tw::Director::getInstance()->requestFrame();
        fn();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        queue().pending.push_back(std::move(fn));
    }
    tw::Director::getInstance()->requestFrame(); // drained on the next frame
}

void HostCallbacks::drainQueue() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queue().mutex);
        batch.swap(queue().pending);
    }
    // Run outside the lock: a callback may queue further work (it lands in the next frame).
    for (auto& fn : batch)
        fn();
}

void onCloseVideoAd() {
    XRGameEvCenter::throwEvent(EVENT_GAME_UPDATE_VEDIO, nullptr);
}

// Purchases are not sold in this game; the result is accepted and changes nothing.
void payResult(int) {}

extern "C" void Java_com_vantor_tilewend_AppActivity_closeVideo(JNIEnv*, jobject) {
    HostCallbacks::runOnMainThread(onCloseVideoAd);
}

extern "C" void Java_com_vantor_tilewend_AppActivity_paypResult(JNIEnv*, jobject, jint result) {
    HostCallbacks::runOnMainThread([result] { payResult(result); });
}
