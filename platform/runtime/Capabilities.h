// What the runtime tells the game about where it runs.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

class Backend;

struct Capabilities {
    std::string playerType;  // "Desktop" (installed program) or "PlugIn" (browser page)
    std::string version;     // "LNX 1,0,0,0" on the desktop, "WEB 1,0,0,0" in a browser
    std::string os;          // "Linux 6.1.0", ...
    std::string language;    // a tag such as "en-US" or "de"
    int screenWidth = 0, screenHeight = 0;          // the display
    int stageWidth = 0, stageHeight = 0;            // the window (CSS pixels in a page)
    int fullScreenWidth = 0, fullScreenHeight = 0;  // what full screen would give

    static Capabilities of(const Backend& backend);
};

// "en_US.UTF-8" -> "en-US", "de" -> "de", "pt_BR@euro" -> "pt-BR"; "C", "POSIX" and empty
// give "en-US".
std::string normaliseLanguage(const std::string& raw);

// Memory of the program's allocator, in bytes: what it holds and what of that is unused.
struct MemoryFigures {
    std::uint64_t total = 0, free = 0;
};
MemoryFigures memoryFigures();

}  // namespace runtime
