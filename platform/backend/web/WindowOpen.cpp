// The browser backend's page opening: window.open with "noopener", so the opened page gets
// no handle on the game's page. Browsers allow it only while a click is being handled: the
// page bridge calls it from inside its click handler.
#include <emscripten/emscripten.h>

#include "backend/web/WebBackend.h"

namespace backend {

namespace {

// With "noopener" window.open answers null even when it opened, so only an exception (a
// blocked or refused call) counts as a refusal.
EM_JS(int, vdOpenWindow, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool WebBackend::openUrl(const std::string& url) { return vdOpenWindow(url.c_str()) != 0; }

}  // namespace backend
