// window.open with "noopener": the opened page gets no handle on the game's page.
#include "backend/web/WindowPageOpener.h"

#include <emscripten/emscripten.h>

namespace backend {

namespace {

// 1 when the browser opened it; with "noopener" window.open answers null either way, so
// only an exception (a blocked or refused call) counts as a refusal.
EM_JS(int, vdOpenWindow, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool WindowPageOpener::openChecked(const std::string& url, std::string& error) {
    if (vdOpenWindow(url.c_str())) return true;
    error = "the browser refused to open a window";
    return false;
}

}  // namespace backend
