// Runs the page bridge, a local store and the application's input in a browser page and
// prints what happened as "probe:" lines, for tests/web/bridge.test.sh.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "backend/web/WebBackend.h"
#include "runtime/Application.h"
#include "runtime/LocalStore.h"

namespace {

// Exercises the page bridge once from main, then leaves the application running so that later page
// calls and clicks are reported too. The application is global because the browser's loop calls
// frame without arguments and goes on after main has returned. Results leave as printed lines, not
// as an exit code.
std::unique_ptr<runtime::Application> gApp;

void report(const std::string& line) {
    std::printf("probe: %s\n", line.c_str());
    std::fflush(stdout);
}

// An empty optional becomes the word none, which keeps a call without a result apart from one that
// returned a value.
std::string shown(const std::optional<runtime::Value>& v) {
    return v ? runtime::toPageJson(*v) : std::string("none");
}

void frame() { gApp->runFrame(); }

}  // namespace

int main() {
    std::string error;
    auto web = backend::WebBackend::create(error);
    if (!web) {
        report("backend=" + error);
        // Even this failure exits with 0; the backend line carries the error.
        return 0;
    }
    runtime::Application::Options options;
    options.stores = runtime::Application::Options::Stores::Files;  // localStorage in the page
    gApp = std::make_unique<runtime::Application>(std::move(web), options);
    auto page = gApp->backend().pageBridge();

    report(std::string("available=") + (page->available() ? "1" : "0"));
    report("address-has-probe=" + std::string(page->pageAddress().find("bridge") != std::string::npos ? "1" : "0"));
    report("call-progress=" + shown(page->call("setPreloaderProgress", {runtime::Value(42)})));
    report("call-missing=" + shown(page->call("noSuchFunction", {})));
    report("call-throws=" + shown(page->call("throwingFunction", {})));
    report(std::string("has-portal=") + (page->hasObject("test.portal.Api") ? "1" : "0"));
    report(std::string("has-missing=") + (page->hasObject("test.portal.Missing") ? "1" : "0"));
    report("member=" + shown(page->getMember("test.portal.Events", "API_INITIALISED")));

    // Registered before the ini call below, so an event raised during that call is already heard.
    page->addObjectListener("test.portal.Api", "apiInit", [](const runtime::Value& data) {
        report("portal-event=" + runtime::toPageJson(data));
    });
    report("portal-ini=" + shown(page->callObject("test.portal.Api", "ini",
                                                  {runtime::Value("portal"), runtime::Value(), runtime::Value("key")})));
    page->addCallback("startGame", [](const runtime::List& args) {
        report("startGame=" + std::to_string(args.size()));
    });
    page->addCallback("framed", [](const runtime::List&) { report("framed=called"); });

    // A counter that must survive a reload of the page.
    auto store = runtime::openLocalStore("probe");
    std::int64_t runs = 0;
    // A missing or non-integer entry leaves the count at 0. The first visit therefore reports
    // runs=1, and a reload after a successful flush reports runs=2.
    if (auto* v = store->data().find("runs"); v && v->integer()) runs = *v->integer();
    store->data().set("runs", runs + 1);
    report(std::string("store-flush=") + (store->flush() ? "1" : "0"));
    report("runs=" + std::to_string(runs + 1));

    gApp->addEventListener(runtime::Application::Click, [](runtime::Event& e) {
        // The pointer form of any_cast gives null for another data type, so such events are
        // skipped. Coordinates are cut toward zero: 12.7 prints as 12.
        auto* p = std::any_cast<std::pair<float, float>>(&e.data());
        if (p) report("click=" + std::to_string(static_cast<int>(p->first)) + "," + std::to_string(static_cast<int>(p->second)));
    });
    // Printed only after the callbacks and the click listener are in place, so a reader can wait
    // for it before acting on the page.
    report("ready");
    // The first 0 leaves the pace to the browser's animation frames; the second lets this call
    // return, so main's locals are destroyed while frames continue.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
