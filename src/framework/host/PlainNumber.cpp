// Number formatting shared by the framework's log lines.
#include "framework/host/PlainNumber.h"

#include "runtime/NumberText.h"

namespace framework {

std::string plainNumber(double value) { return runtime::numberText(value); }

}  // namespace framework
