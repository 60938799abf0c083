// Runs frames until work done on worker threads (decoding, loading) has come back, bounded by
// wall time rather than a frame count: a loaded machine decodes slower, not fewer frames.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

// Calls `step` until `done` answers true or `seconds` of wall time have passed; true when done.
template <class Step, class Done>
bool runUntil(Step step, Done done, double seconds = 120) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
