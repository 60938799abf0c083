// What every fuzz target shares: a quiet log (a line on standard error per input would slow a
// run to a crawl) and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/DebugLog.h"

namespace fuzzing {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing

// The log stays quiet for the whole run; the lines still reach a capture if one is made.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    runtime::DebugLog::setQuiet(true);
    return 0;
}
