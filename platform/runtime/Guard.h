// Runs one piece of frame work so that an error in it is logged and the frame goes on. Running
// out of memory is not such an error: the running application stops with it.
#pragma once

#include <exception>
#include <new>
#include <string>
#include <utility>

#include "runtime/DebugLog.h"

namespace runtime {

// Ends the current application's run with "out of memory in `where`" (Application::failure).
void stopForLackOfMemory(const std::string& where);

// The place is `prefix` followed by `where`, joined only when something failed, since this
// runs several times every frame.
template <class F>
void guard(const char* prefix, const char* where, F&& f) {
    try {
        f();
    } catch (const std::bad_alloc&) {
        stopForLackOfMemory(std::string(prefix) + where);
    } catch (const std::exception& e) {
        DebugLog::write(std::string(prefix) + where + " failed: " + e.what());
    } catch (...) {
        DebugLog::write(std::string(prefix) + where + " failed");
    }
}

template <class F>
void guard(const char* where, F&& f) {
    guard("", where, std::forward<F>(f));
}

}  // namespace runtime
