// Runs one piece of frame work so that an error in it is logged and the frame goes on.
#pragma once

#include <exception>
#include <string>

#include "runtime/DebugLog.h"

namespace runtime {

template <class F>
void guard(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        DebugLog::write(std::string(where) + " failed: " + e.what());
    } catch (...) {
        DebugLog::write(std::string(where) + " failed");
    }
}

}  // namespace runtime
