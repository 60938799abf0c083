// Work finished elsewhere (worker threads, the page) is handed to the game thread here and run
// at the frame's completion step, each exactly once, never inside the call that started it.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "runtime/Guard.h"

namespace runtime {

class CompletionQueue {
public:
    // Safe from any thread.
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(_mutex);
        _pending.push_back(std::move(fn));
    }
    // Game thread, once a frame: runs what was posted before this call began; what those
    // completions post in turn waits for the next frame.
    void drain() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_pending);
        }
        // One failing completion must not take the others (or the frame) with it.
        for (auto& fn : batch) guard("CompletionQueue.drain: a completion", fn);
    }
    bool empty() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _pending.empty();
    }

private:
    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _pending;
};

}  // namespace runtime
