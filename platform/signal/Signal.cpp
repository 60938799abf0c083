// Token numbers for lambda registrations: unique for the run, never reused.
#include "signal/Signal.h"

namespace signals::detail {
std::uint64_t nextTokenNumber() {
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace signals::detail
