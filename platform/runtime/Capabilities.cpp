// Capabilities from the backend, language tags and allocator figures.
#include "runtime/Capabilities.h"

#include <malloc.h>

#include <cctype>

#include "runtime/Backend.h"

#ifndef VARDEMONT_VERSION
#define VARDEMONT_VERSION "1.0.0"
#endif

namespace runtime {

namespace {
std::string versionDigits() {
    // "1.0.0" -> "1,0,0,0": four comma-separated numbers, as runtime versions are written.
    std::string v = VARDEMONT_VERSION, out;
    int parts = 1;
    for (char c : v) {
        if (c == '.') {
            out += ',';
            ++parts;
        } else {
            out += c;
        }
    }
    // Counting starts at one part and grows with each dot, so "2.5" becomes "2,5,0,0", while four
    // parts or more get no padding.
    for (; parts < 4; ++parts) out += ",0";
    return out;
}
}  // namespace

std::string normaliseLanguage(const std::string& raw) {
    // Cuts off the encoding, the modifier and further list entries: "de_DE.UTF-8" and "de_DE@euro"
    // both leave "de_DE", and "C.UTF-8" leaves "C", which counts as no language.
    std::string s = raw.substr(0, raw.find_first_of(".@:"));
    if (s.empty() || s == "C" || s == "POSIX") return "en-US";
    std::string lang, region;
    auto sep = s.find_first_of("_-");
    lang = s.substr(0, sep);
    if (sep != std::string::npos) region = s.substr(sep + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Reached by text that starts with a separator, such as "_US".
    if (lang.empty()) return "en-US";
    return region.empty() ? lang : lang + "-" + region;
}

Capabilities Capabilities::of(const Backend& backend) {
    Capabilities c;
    c.playerType = backend.playerType();
    c.version = (c.playerType == "PlugIn" ? "WEB " : "LNX ") + versionDigits();
    c.os = backend.osText();
    c.language = normaliseLanguage(backend.language());
    backend.screenSize(c.screenWidth, c.screenHeight);
    // The stage size is only the starting value; Application updates it on each Resized event.
    c.stageWidth = backend.windowWidth();
    c.stageHeight = backend.windowHeight();
    c.fullScreenWidth = c.screenWidth;
    c.fullScreenHeight = c.screenHeight;
    return c;
}

MemoryFigures memoryFigures() {
    MemoryFigures m;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 mi = mallinfo2();
    // Heap bytes plus separately mapped blocks; fordblks counts the free bytes within the heap
    // part.
    m.total = mi.arena + mi.hblkhd;
    m.free = mi.fordblks;
#else
    struct mallinfo mi = mallinfo();
    m.total = static_cast<std::uint64_t>(mi.arena) + static_cast<std::uint64_t>(mi.hblkhd);
    m.free = static_cast<std::uint64_t>(mi.fordblks);
#endif
    return m;
}

}  // namespace runtime
