// Fan-out of debug lines to standard error, the log file and captures.
#include "runtime/DebugLog.h"

#include <algorithm>

namespace runtime {

namespace {
// Sends each line to standard error, the log file and the live captures, all under one mutex, so
// lines from several threads reach every sink in the same order. A capture enters the shared list
// when constructed and leaves it when destroyed, so a write meets live ones only. Locks are taken
// in a fixed order, the shared mutex before a capture's own, and reading a capture takes just the
// latter.
struct Sinks {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    std::vector<DebugLog::Capture*> captures;
};
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

DebugLog::Capture::Capture() {
    auto& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.push_back(this);
}

DebugLog::Capture::~Capture() {
    auto& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<std::string> DebugLog::Capture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool DebugLog::Capture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void DebugLog::Capture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

void DebugLog::write(const std::string& line) {
    auto& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed line by line, so what was logged before a crash is already out of the program's
        // buffer.
        std::fflush(s.file);
    }
    for (auto* c : s.captures) {
        std::lock_guard<std::mutex> l(c->_mutex);
        c->_lines.push_back(line);
    }
}

bool DebugLog::openFile(const std::string& path) {
    auto& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old file is closed first, so after a failed open there is no log file and write skips
    // that sink.
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void DebugLog::setQuiet(bool quiet) {
    auto& s = sinks();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace runtime
