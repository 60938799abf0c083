// Where the platform services write their log lines; the runtime connects it to its debug
// sink. Without one, lines go to the standard error stream.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace runtime {

using ServiceLog = std::function<void(const std::string& line)>;

inline void writeServiceLog(const ServiceLog& log, const std::string& line) {
    if (log) log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace runtime
