// The layout table as outside input: the reader, the load into the game's element records, and
// the look-up of every key it holds.
#include "FuzzSupport.h"
#include "LayoutTable.h"
#include "settings/GV.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const runtime::Value table = LayoutTable::parse(fuzzing::text(data, size));
    GV::dicScreens.clear();
    GV::deserialization(table);
    if (const runtime::Map* m = table.map())
        for (const auto& [key, record] : *m) (void)GV::getParamByElementName(key);
    GV::dicScreens.clear();
    return 0;
}
