// The plain text form of numbers in the framework's log lines and stored texts.
#pragma once

#include <string>

namespace framework {

// Whole numbers without a fraction ("3"), others in the shortest form that reads back the
// same ("76.8").
std::string plainNumber(double value);

}  // namespace framework
