// A TrueType font from the machine for text tests: DejaVu Sans, else Linux Biolinum.
#pragma once

#include <filesystem>
#include <string>

namespace testfont {

inline std::string path() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/opentype/linux-libertine/LinBiolinum_R.otf"})
        if (std::filesystem::exists(p)) return p;
    return "";
}

}  // namespace testfont
