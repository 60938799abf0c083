// html5 event translation and the WebGL 2 context of the browser build.
#include "backend/web/WebBackend.h"

#include "backend/web/WebLocalStore.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace backend {

using runtime::BackendEvent;

namespace {
// Turns the page's html5 callbacks into queued backend events and answers the runtime's questions
// about canvas, screen, clock and page. create sizes the canvas, makes the WebGL 2 context and
// only then registers the handlers, with the backend's address as their user data. The handlers
// push into _pending, and pollEvents hands those events over in arrival order. Window sizes are in
// CSS pixels, while drawable sizes are those of the drawing buffer, which syncCanvasSize keeps in
// step with the device pixel ratio.
const char* kCanvas = "#canvas";

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    BackendEvent be{BackendEvent::Kind::PointerMove};
    // Press and release are told by the event type, since buttons is already 0 when the last
    // button goes up. A move with no button held becomes Hover; with one held it stays
    // PointerMove.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) be.kind = BackendEvent::Kind::PointerDown;
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP) be.kind = BackendEvent::Kind::PointerUp;
    else if (e->buttons == 0) be.kind = BackendEvent::Kind::Hover;
    be.x = static_cast<float>(e->targetX);
    be.y = static_cast<float>(e->targetY);
    b->push(be);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    if (e->numTouches < 1) return EM_FALSE;
    BackendEvent be{BackendEvent::Kind::PointerMove};
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) be.kind = BackendEvent::Kind::PointerDown;
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        be.kind = BackendEvent::Kind::PointerUp;
    be.x = static_cast<float>(e->touches[0].targetX);
    be.y = static_cast<float>(e->touches[0].targetY);
    b->push(be);
    return EM_TRUE;  // keeps the browser from making mouse events of the touch
}

// Returning EM_TRUE prevents the event's default; without that the browser would not restore the
// context later. The flag is set first, so hasGL() is already false when the event is read.
EM_BOOL onContextLost(int, const void*, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    b->setLost(true);
    b->push({BackendEvent::Kind::ContextLost});
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    b->setLost(false);
    b->push({BackendEvent::Kind::ContextRestored});
    return EM_TRUE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    // The buffer is resized before the event is queued, so whoever handles the event already reads
    // the new drawable size.
    b->syncCanvasSize();
    BackendEvent be{BackendEvent::Kind::Resized};
    be.width = b->windowWidth();
    be.height = b->windowHeight();
    b->push(be);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* b = static_cast<WebBackend*>(user);
    b->push({e->hidden ? BackendEvent::Kind::FocusLost : BackendEvent::Kind::FocusGained});
    return EM_FALSE;
}
}  // namespace

std::unique_ptr<WebBackend> WebBackend::create(std::string& error) {
    std::unique_ptr<WebBackend> b(new WebBackend());
    b->syncCanvasSize();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots read the last frame
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    // Failures come back as zero or a negative code. b is destroyed on this return with _context
    // still 0, so its destructor has no context to destroy.
    if (ctx <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(ctx);
    b->_context = static_cast<int>(ctx);
    // The object's heap address, which stays the same when the unique_ptr moves to the caller.
    WebBackend* raw = b.get();
    emscripten_set_mousedown_callback(kCanvas, raw, EM_TRUE, onMouse);
    // On the document rather than the canvas, so a button released outside the canvas still ends
    // the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, raw, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, raw, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, raw, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, raw, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, raw, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, raw, EM_TRUE, onTouch);
    emscripten_set_webglcontextlost_callback(kCanvas, raw, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, raw, EM_TRUE, onContextRestored);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, raw, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(raw, EM_FALSE, onVisibility);
    return b;
}

WebBackend::~WebBackend() {
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

void WebBackend::syncCanvasSize() {
    // The drawing buffer follows the CSS size times the device pixel ratio; the CSS size stays.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // Adding 0.5 rounds to the nearest pixel: 801 CSS pixels at ratio 1.5 give 1201.5, which
    // becomes 1202. A canvas without a layout measures 0, and then the buffer keeps its size.
    int w = static_cast<int>(cssW * ratio + 0.5), h = static_cast<int>(cssH * ratio + 0.5);
    if (w > 0 && h > 0) emscripten_set_canvas_element_size(kCanvas, w, h);
}

void WebBackend::pollEvents(std::vector<BackendEvent>& out) {
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

int WebBackend::windowWidth() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return static_cast<int>(w);
}
int WebBackend::windowHeight() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return static_cast<int>(h);
}
int WebBackend::drawableWidth() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return w;
}
int WebBackend::drawableHeight() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return h;
}

double WebBackend::now() const { return emscripten_get_now() / 1000.0; }

namespace {
// The | 0 turns a missing screen object into 0, which makes screenSize fall back to the canvas.
EM_JS(int, vdScreenWidth, (), { return (window.screen && window.screen.width) | 0; });
EM_JS(int, vdScreenHeight, (), { return (window.screen && window.screen.height) | 0; });
// Copies a page text into the buffer; answers its length.
EM_JS(int, vdPageText, (int which, char* buf, int size), {
    var t = "";
    try {
        t = which == 0 ? (navigator.language || "") : ("Web " + (navigator.platform || ""));
    } catch (e) {
    }
    stringToUTF8(t, buf, size);
    return lengthBytesUTF8(t);
});
// Only from inside a click handler does the browser let a new window open.
// The opened page gets no handle back on the game's page (opener cut).
EM_JS(int, vdOpenWindow, (const char* url), {
    try {
        var w = window.open(UTF8ToString(url), "_blank");
        // A blocked window comes back as null, which openUrl reports as false.
        if (!w) return 0;
        w.opener = null;
        return 1;
    } catch (e) {
        return 0;
    }
});

// stringToUTF8 writes no more than the buffer size with the terminator included, so a text over
// 255 bytes is cut short but still ends in a zero byte.
std::string pageText(int which) {
    char buf[256];
    vdPageText(which, buf, sizeof buf);
    return buf;
}
}  // namespace

void WebBackend::screenSize(int& width, int& height) const {
    width = vdScreenWidth();
    height = vdScreenHeight();
    // Both values are replaced when either is unusable, so width and height come from the same
    // source.
    if (width <= 0 || height <= 0) {
        width = windowWidth();
        height = windowHeight();
    }
}

std::string WebBackend::language() const { return pageText(0); }
std::string WebBackend::osText() const { return pageText(1); }
bool WebBackend::openUrl(const std::string& url) { return vdOpenWindow(url.c_str()) != 0; }

runtime::StoreOpener WebBackend::persistentStores() {
    return webStoreOpener();
}

std::shared_ptr<runtime::PageBridge> WebBackend::pageBridge() {
    // Made on first use; later calls share the same bridge.
    if (!_page) _page = std::make_shared<WebPageBridge>();
    return _page;
}

}  // namespace backend
