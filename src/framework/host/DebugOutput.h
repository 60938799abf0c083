// The debug output that the game's classes and the framework's trace module write lines to.
// Tests capture it by replacing the sink.
#pragma once

#include <functional>
#include <string>

namespace framework {

using DebugSink = std::function<void(const std::string& line)>;

void writeDebugLine(const std::string& line);
// Replaces the sink (none restores the default, the standard error stream).
void setDebugSink(DebugSink sink);

// The plain text form of a number: whole numbers without a fraction ("3"), others in the
// shortest form that reads back the same ("76.8").
std::string plainNumber(double value);

}  // namespace framework
