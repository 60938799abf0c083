// Values from the hosting page (call arguments, results, event data arrive as JSON text): the
// reader, and a value sent back to the page must read back as the same value.
#include "FuzzSupport.h"
#include "runtime/PageBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = runtime::fromPageJson(fuzzing::text(data, size));
    if (!value) return 0;
    auto again = runtime::fromPageJson(runtime::toPageJson(*value));
    if (!again || *again != *value) __builtin_trap();
    return 0;
}
