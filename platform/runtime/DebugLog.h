// The debug output every layer writes lines to: standard error, a --log file, and any number
// of captures (tests read what was logged).
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace runtime {

class DebugLog {
public:
    // Lines logged while the capture lives (the newest capture and all others see them).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<std::string> lines() const;
        // Whether some line contains `text`.
        bool contains(const std::string& text) const;
        void clear();

    private:
        friend class DebugLog;
        mutable std::mutex _mutex;
        std::vector<std::string> _lines;
    };

    // One line; a trailing newline is added. Safe from any thread.
    static void write(const std::string& line);
    // Also writes every line to this file (appending); false when it cannot be opened.
    static bool openFile(const std::string& path);
    // Stops the standard-error copy (captures and the file still get the lines).
    static void setQuiet(bool quiet);
};

// Shorthand for DebugLog::write.
inline void debugLog(const std::string& line) { DebugLog::write(line); }

}  // namespace runtime
