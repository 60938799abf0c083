// The game's debug output: one line per call, "Class.method() ..." by convention.
// Goes to stderr unless a sink is set (tests capture it, the desktop build may add a file).
#pragma once

#include <functional>
#include <string>

class GameLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    static void line(const std::string& text);
    // Replaces where lines go; an empty sink restores stderr. Answers the previous sink.
    static Sink setSink(Sink sink);
};
