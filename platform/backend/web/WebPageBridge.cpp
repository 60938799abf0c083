// Page glue of the browser build. Every call into the page is guarded: a missing function or
// one that throws is a failure the caller sees, never an exception in the program.
#include "backend/web/WebPageBridge.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "runtime/Application.h"

namespace backend {

using runtime::List;
using runtime::Value;

namespace {

// Carries calls both ways between the program and the page hosting it, with arguments and results
// crossing as JSON text. Outward, a method hands C strings to a small JavaScript function, and
// takeResult turns the heap string that comes back into a Value. Inward, the page calls the
// exported C functions at the bottom, which pass to the bridge in gBridge; it runs the stored
// handler through onGameThread. The constructor installs window.__vd first, because the other
// JavaScript functions rely on it.
WebPageBridge* gBridge = nullptr;

// Takes effect once per page: a second bridge finds window.__vd and leaves it, so the message
// listener is not added twice.
EM_JS(void, vdBridgeInstall, (), {
    if (window.__vd) return;
    window.__vd = { allowed: [], listeners: {} };
    window.__vd.toC = function(s) {
        // lengthBytesUTF8 leaves out the terminating zero, hence the + 1: "é" is 2 bytes and needs
        // 3. Whoever receives the block must free it, as takeResult does.
        const n = lengthBytesUTF8(s) + 1;
        const p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    };
    window.__vd.find = function(path) {
        // The whole path is tried as a single key first, so "game.Shop" registered here wins over
        // a Shop inside window.game. Both lookups take own properties only; an inherited name such
        // as toString is not found.
        if (window.vardemontClasses && Object.prototype.hasOwnProperty.call(window.vardemontClasses, path))
            return window.vardemontClasses[path];
        let o = window;
        for (const part of path.split('.')) {
            if (o === null || o === undefined || !Object.prototype.hasOwnProperty.call(o, part)) return undefined;
            o = o[part];
        }
        return o;
    };
    const deliver = function(name, args) {
        Module.ccall('vd_page_callback', null, ['string', 'string'], [String(name), JSON.stringify(args)]);
    };
    window.vardemont = window.vardemont || {};
    window.vardemont.call = function(name, ...args) { deliver(name, args); };
    // A page that frames the game speaks through messages; only allowed origins are heard.
    window.addEventListener('message', function(e) {
        const d = e.data;
        if (!d || d.vardemont !== 'call' || typeof d.name !== 'string') return;
        let host = "";
        // An origin without a host, such as the "null" of a sandboxed frame, makes URL throw, and
        // the message is dropped.
        try { host = new URL(e.origin).hostname; } catch (err) { return; }
        // The dot keeps the match on whole labels: allowing "b.c" admits "a.b.c" but not "ab.c".
        // URL gives the host in lower case, so a domain allowed with capitals matches nothing.
        const ok = window.__vd.allowed.some(dom => host === dom || host.endsWith('.' + dom));
        if (ok) deliver(d.name, Array.isArray(d.args) ? d.args : []);
    });
});

EM_JS(char*, vdPageCall, (const char* name, const char* argsJson), {
    try {
        const f = window[UTF8ToString(name)];
        if (typeof f !== 'function') return 0;
        const r = f.apply(window, JSON.parse(UTF8ToString(argsJson)));
        // A function that returns nothing gives undefined, which JSON cannot hold; sending null
        // instead keeps a call that worked apart from the null pointer of a failure.
        return window.__vd.toC(JSON.stringify(r === undefined ? null : r));
    } catch (e) {
        return 0;
    }
});

EM_JS(int, vdHasObject, (const char* path), {
    try { return window.__vd.find(UTF8ToString(path)) !== undefined ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(char*, vdObjectCall, (const char* path, const char* method, const char* argsJson), {
    try {
        const o = window.__vd.find(UTF8ToString(path));
        if (o === undefined || o === null) return 0;
        const f = o[UTF8ToString(method)];
        if (typeof f !== 'function') return 0;
        const r = f.apply(o, JSON.parse(UTF8ToString(argsJson)));
        return window.__vd.toC(JSON.stringify(r === undefined ? null : r));
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, vdObjectMember, (const char* path, const char* member), {
    try {
        const o = window.__vd.find(UTF8ToString(path));
        if (o === undefined || o === null) return 0;
        const m = UTF8ToString(member);
        // Object(o) wraps a plain string or number, on which `in` would throw. Unlike find, this
        // accepts inherited members too.
        if (!(m in Object(o))) return 0;
        const v = o[m];
        if (typeof v === 'function') return 0;
        return window.__vd.toC(JSON.stringify(v === undefined ? null : v));
    } catch (e) {
        return 0;
    }
});

EM_JS(int, vdObjectListen, (int id, const char* path, const char* event), {
    try {
        const o = window.__vd.find(UTF8ToString(path));
        if (!o || typeof o.addEventListener !== 'function') return 0;
        const ev = UTF8ToString(event);
        const fn = function(d) {
            let text = 'null';
            // Data that cannot be written as JSON, such as a cyclic object, still raises the
            // event, with null as its data.
            try { text = JSON.stringify(d === undefined ? null : d); } catch (err) {}
            Module.ccall('vd_page_object_event', null, ['number', 'string'], [id, text]);
        };
        o.addEventListener(ev, fn);
        window.__vd.listeners[id] = { o: o, ev: ev, fn: fn };
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, vdObjectUnlisten, (int id), {
    const l = window.__vd.listeners[id];
    if (!l) return;
    delete window.__vd.listeners[id];
    try { if (typeof l.o.removeEventListener === 'function') l.o.removeEventListener(l.ev, l.fn); } catch (e) {}
});

EM_JS(void, vdAllowDomain, (const char* domain), {
    window.__vd.allowed.push(UTF8ToString(domain));
});

EM_JS(char*, vdPageAddress, (), { return window.__vd.toC(JSON.stringify(String(location.href))); });

// A null pointer means the call failed and gives nullopt; text that does not parse still counts as
// an answer and gives an empty Value.
std::optional<Value> takeResult(char* json) {
    if (!json) return std::nullopt;
    std::string text(json);
    std::free(json);
    auto v = runtime::fromPageJson(text);
    return v ? v : std::optional<Value>(Value());
}

// Page calls run at the frame's completion step, as every asynchronous arrival does.
void onGameThread(std::function<void()> fn) {
    // Without an application there is no queue, so fn runs at once, inside the page's call.
    if (auto* app = runtime::Application::current()) app->completions().post(std::move(fn));
    else fn();
}

}  // namespace

WebPageBridge::WebPageBridge() {
    vdBridgeInstall();
    gBridge = this;
}

WebPageBridge::~WebPageBridge() {
    // A newer bridge may have taken the pointer over, and it must go on receiving.
    if (gBridge == this) gBridge = nullptr;
}

std::optional<Value> WebPageBridge::call(const std::string& name, const List& args) {
    return takeResult(vdPageCall(name.c_str(), runtime::toPageJson(Value(args)).c_str()));
}

bool WebPageBridge::addCallback(const std::string& name, Callback fn) {
    _callbacks[name] = std::move(fn);
    return true;
}

void WebPageBridge::allowDomain(const std::string& domain) {
    if (!domain.empty()) vdAllowDomain(domain.c_str());
}

bool WebPageBridge::hasObject(const std::string& classPath) const { return vdHasObject(classPath.c_str()) != 0; }

std::optional<Value> WebPageBridge::callObject(const std::string& classPath, const std::string& method,
                                               const List& args) {
    return takeResult(vdObjectCall(classPath.c_str(), method.c_str(), runtime::toPageJson(Value(args)).c_str()));
}

std::optional<Value> WebPageBridge::getMember(const std::string& classPath, const std::string& member) {
    return takeResult(vdObjectMember(classPath.c_str(), member.c_str()));
}

int WebPageBridge::addObjectListener(const std::string& classPath, const std::string& event, EventHandler fn) {
    int id = _nextListener++;
    // The handler is stored only once the page has accepted the listener. 0 can stand for refusal
    // because ids start at 1.
    if (!vdObjectListen(id, classPath.c_str(), event.c_str())) return 0;
    _listeners[id] = std::move(fn);
    return id;
}

void WebPageBridge::removeObjectListener(int id) {
    vdObjectUnlisten(id);
    _listeners.erase(id);
}

std::string WebPageBridge::pageAddress() const {
    auto v = takeResult(vdPageAddress());
    return v && v->text() ? *v->text() : std::string();
}

void WebPageBridge::pageCalled(const std::string& name, const std::string& argsJson) {
    auto it = _callbacks.find(name);
    if (it == _callbacks.end()) return;
    auto args = runtime::fromPageJson(argsJson);
    List list = args && args->list() ? *args->list() : List{};
    // The callback is copied on arrival, so one replaced before its turn still runs in its old
    // form; objectEvent looks its handler up late instead.
    onGameThread([fn = it->second, list] { fn(list); });
}

void WebPageBridge::objectEvent(int id, const std::string& dataJson) {
    auto it = _listeners.find(id);
    if (it == _listeners.end()) return;
    Value data = runtime::fromPageJson(dataJson).value_or(Value());
    // Looked up again at its turn: a listener removed meanwhile is not called.
    onGameThread([id, data] {
        if (!gBridge) return;
        auto found = gBridge->_listeners.find(id);
        if (found == gBridge->_listeners.end()) return;
        auto fn = found->second;  // the handler may remove itself
        fn(data);
    });
}

}  // namespace backend

extern "C" {
// C linkage and KEEPALIVE preserve the plain name that Module.ccall looks up. The strings last
// only as long as the call, so they are copied into std::string here.
EMSCRIPTEN_KEEPALIVE void vd_page_callback(const char* name, const char* argsJson) {
    if (backend::gBridge) backend::gBridge->pageCalled(name ? name : "", argsJson ? argsJson : "[]");
}
EMSCRIPTEN_KEEPALIVE void vd_page_object_event(int id, const char* dataJson) {
    if (backend::gBridge) backend::gBridge->objectEvent(id, dataJson ? dataJson : "null");
}
}
