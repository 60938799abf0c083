// Where the platform services write their log lines: the runtime's debug log unless a test
// or tool hands them a sink of its own.
#pragma once

#include <functional>
#include <string>

#include "runtime/DebugLog.h"

namespace runtime {

using ServiceLog = std::function<void(const std::string& line)>;

inline void writeServiceLog(const ServiceLog& log, const std::string& line) {
    if (log) log(line);
    else DebugLog::write(line);
}

}  // namespace runtime
