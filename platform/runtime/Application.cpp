// The frame loop and the application's services.
#include "runtime/Application.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <random>

#include "runtime/DebugLog.h"
#include "runtime/FileLocalStore.h"
#include "runtime/Guard.h"
#include "runtime/Heap.h"
#include "runtime/LocalStore.h"
#include "runtime/ShippedFiles.h"

#ifndef VARDEMONT_SOURCE_DIR
#define VARDEMONT_SOURCE_DIR "."
#endif

namespace runtime {

namespace {
// Read by worker threads that run out of memory.
std::atomic<Application*> gCurrent{nullptr};

// Two draws of std::random_device fill the high and the low half, since one draw gives only 32
// bits on the usual platforms.
std::uint64_t entropySeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

std::string assetsFolder() {
    namespace fs = std::filesystem;
    // The filesystem calls below take this error code and so report failure through it instead of
    // throwing; a failed lookup just moves on to the next candidate folder.
    std::error_code ec;
#ifndef VARDEMONT_WEB
    // Installed: <prefix>/bin/vardemont and <prefix>/share/vardemont/assets.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parent steps drop the program name and its bin folder: /usr/bin/vardemont gives
        // /usr, hence /usr/share/vardemont/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "vardemont" / "assets";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    fs::path source = fs::path(VARDEMONT_SOURCE_DIR) / "assets";
    if (fs::is_directory(source, ec)) return source.string();
#endif
    // Last resort, and the only answer in a web build: a path relative to the working directory.
    return "assets";
}
}  // namespace

// Members are initialised in the order the header declares them, and several depend on it:
// _capabilities reads _backend, _random and _loaders read _options, and _loaders takes
// _completions. Moving a declaration can make one of them use a member that is not built yet.
// entropySeed() runs even when a seed is given, because value_or evaluates its argument first.
Application::Application(std::unique_ptr<Backend> backend, Options options)
    : _backend(std::move(backend)),
      _pages([this](const std::string& url) { return _backend->openUrl(url); }),
      _options(std::move(options)),
      _capabilities(Capabilities::of(*_backend)),
      _random(_options.seed.value_or(entropySeed())),
      _loaders(_completions, _options.files ? _options.files
                                            : std::make_shared<ShippedFileSource>(
                                                  std::make_shared<DirectoryFileSource>(assetsFolder()))) {
    gCurrent = this;
    keepBigBlocksApart();
    // With the seed in the log, any run can be repeated with --seed.
    debugLog("Application: " + _capabilities.playerType + " " + _capabilities.version + ", random seed " +
             std::to_string(_random.seed()));
    _services = _options.services ? _options.services() : PlatformServices::createHeadless();
    _loaders.setWebLoader(_services.web);
    if (_services.sounds) {
        // The pack is read where the loaders read, and its sounds join the class registry.
        _services.sounds->setFileSource([this] { return _loaders.fileSource(); });
        _services.sounds->setRegistrar([this](const std::string& name, std::function<std::shared_ptr<Sound>()> make) {
            _classes.registerClass<Sound>(name, std::move(make));
        });
    }
    // The services are polled through the ordinary poller list, with no owner, so cancelOwner
    // never drops them. The lambda reads _time at each call and so passes the clock of the current
    // frame.
    addPoller([this] { _services.poll(_time); });
    // Memory stores use no opener at all. For file stores the backend's own opener comes first,
    // and a folder on disk is used only when the backend has none.
    if (_options.stores != Options::Stores::Files) {
        setStoreOpener(nullptr);
    } else if (auto opener = _backend->persistentStores()) {
        setStoreOpener(std::move(opener));
    } else {
        std::string dir = _options.storeDir.empty() ? defaultStoreDirectory() : _options.storeDir;
        if (dir.empty()) debugLog("Application: no folder for the local stores (HOME is not set); they stay in memory");
        setStoreOpener(dir.empty() ? StoreOpener() : fileStoreOpener(dir));
    }
}

Application::~Application() {
    Application* self = this;
    // Clears the pointer only if it still names this object; an application built later has
    // replaced it and stays current.
    gCurrent.compare_exchange_strong(self, nullptr);
}

Application* Application::current() { return gCurrent; }

void Application::fail(const std::string& reason) {
    {
        // The lock covers only the check and the write, so of several threads failing at once the
        // first reason is kept and the others return without logging.
        std::lock_guard<std::mutex> lock(_failureMutex);
        if (_failure) return;
        _failure = reason;
    }
    debugLog("Application: the run cannot go on: " + reason);
}

std::optional<std::string> Application::failure() const {
    std::lock_guard<std::mutex> lock(_failureMutex);
    return _failure;
}

void stopForLackOfMemory(const std::string& where) {
    // Going on would leave a half-loaded game on the screen; the program ends with the reason.
    const std::string reason = "out of memory in " + where;
    if (Application* app = gCurrent.load()) app->fail(reason);
    else debugLog("Application: " + reason);
}

template <class F>
void Application::guarded(const char* step, F&& f) {
    guard("Application.runFrame: ", step, std::forward<F>(f));
}

void Application::runFrame() {
    double passed = kFrameSeconds;
    if (_options.fixedStep) {
        passed = *_options.fixedStep;
    } else {
        double now = _backend->now();
        // _lastNow starts at -1, so the first frame has no earlier reading and counts as
        // kFrameSeconds.
        if (_lastNow >= 0) passed = now - _lastNow;
        _lastNow = now;
    }
    runFrame(passed);
}

void Application::runFrame(double passedSeconds) {
    // A stall or a suspended window must not add minutes to a battle's clock.
    const double passed = std::clamp(passedSeconds, 0.0, kMaxPassed);
    ++_frame;
    // The clamped value feeds the clock: a 2.5 s stall adds 0.1 s and a negative difference adds
    // 0, so _time never runs backwards. A fixed step above 0.1 is cut as well.
    _time += passed;

    std::vector<PointerInput> pointer;
    guarded("backend events", [&] { handleEvents(pointer); });
    guarded("native pointer", [&] {
        for (const auto& p : pointer) _nativePointer.dispatch(p);
    });
    guarded("timers", [&] { runTimers(); });

    _nativeDelays.beginFrame();
    _tweens.beginFrame();
    guarded("native frame listeners", [&] {
        Event e(EnterFrame, false, passed);
        dispatchEvent(e);
    });
    guarded("tweens", [&] { _tweens.tick(passed); });
    guarded("native delays", [&] { _nativeDelays.run(); });

    // A fixed step stands for a machine of any speed: decodes under way are waited for here.
    if (_options.fixedStep) _loaders.awaitDecodes();
    guarded("completions", [&] { _completions.drain(); });
    guarded("pollers", [&] {
        // The loop walks a copy because a poller may add or remove pollers while it runs. The
        // search by id in the live list skips one removed earlier in this pass; one added now
        // waits for the next frame.
        auto pollers = _pollers;
        for (auto& p : pollers)
            if (std::any_of(_pollers.begin(), _pollers.end(), [&](const Poller& q) { return q.id == p.id; }))
                guard("Application: a poller", p.fn);
    });

    if (_gpu && _gpu->renders()) {
        SurfaceSize size{_backend->windowWidth(), _backend->windowHeight(), _backend->drawableWidth(),
                         _backend->drawableHeight()};
        // This second reference keeps the layer alive through its own frame, even if code called
        // from it hands another layer to setGpuLayer.
        auto gpu = _gpu;
        guarded("GPU frame", [&] { gpu->gpuFrame(passed, pointer, size); });
    }
    guarded("native layer", [&] { _nativeDraw.dispatch(); });
    _backend->present();
}

// Turns backend events into pointer input for the later steps of the frame, while application
// events go out to their listeners right here, before timers run.
void Application::handleEvents(std::vector<PointerInput>& pointer) {
    // Taking the whole list first means that an event injected by a listener during this loop
    // lands in the emptied _injected and is handled next frame.
    std::vector<BackendEvent> events = std::move(_injected);
    _injected.clear();
    _backend->pollEvents(events);
    using K = BackendEvent::Kind;
    for (auto& e : events) {
        switch (e.kind) {
            case K::PointerDown: pointer.push_back({PointerInput::Kind::Down, e.x, e.y}); break;
            case K::PointerMove: pointer.push_back({PointerInput::Kind::Move, e.x, e.y}); break;
            case K::PointerUp: {
                // The release is reported twice: as pointer input, which the native pointer and
                // GPU steps see later, and as a Click dispatched at once.
                pointer.push_back({PointerInput::Kind::Up, e.x, e.y});
                Event click(Click, false, std::make_pair(e.x, e.y));
                dispatchEvent(click);
                break;
            }
            case K::Hover: pointer.push_back({PointerInput::Kind::Hover, e.x, e.y}); break;
            case K::Key: {
                Event k(KeyDown, false, e.key);
                dispatchEvent(k);
                break;
            }
            case K::FocusLost: setActive(false); break;
            case K::FocusGained: setActive(true); break;
            case K::Minimized:
            case K::Hidden:
                // Going away sends Deactivate before Hide, and coming back sends Show before
                // Activate. A FocusLost that arrives along with Minimized changes nothing more,
                // since setActive ignores a repeated state.
                setActive(false);
                setShown(false);
                break;
            case K::Restored:
            case K::Shown:
                setShown(true);
                setActive(true);
                break;
            case K::Resized: {
                // The new size is stored before the dispatch, so Resize listeners already read it
                // from capabilities().
                _capabilities.stageWidth = e.width;
                _capabilities.stageHeight = e.height;
                Event r(Resize, false, std::make_pair(e.width, e.height));
                dispatchEvent(r);
                break;
            }
            case K::ContextLost:
                if (_gpu) _gpu->contextLost();
                break;
            case K::ContextRestored:
                if (_gpu) _gpu->contextRestored();
                break;
            case K::Quit: _quit = true; break;
        }
    }
}

void Application::setActive(bool active) {
    if (_active == active) return;
    // The flag changes before the event goes out, so a listener asking active() gets the new
    // state.
    _active = active;
    dispatchEventWith(active ? Activate : Deactivate);
}

void Application::setShown(bool shown) {
    if (_shown == shown) return;
    _shown = shown;
    dispatchEventWith(shown ? Show : Hide);
}

// The due time counts from the frame clock, not the wall clock: 250 ms asked for at _time 2.0 is
// due at 2250. A negative delay counts as 0. Ids come from the counter that pollers use too, so a
// timer and a poller never share one.
int Application::setInterval(std::function<void()> fn, double ms, const void* owner) {
    auto t = std::make_shared<TimerEntry>();
    t->id = _nextId++;
    t->interval = std::max(ms, 0.0);
    t->due = _time * 1000.0 + t->interval;
    t->repeat = true;
    t->fn = std::move(fn);
    t->owner = owner;
    _timers.push_back(t);
    return t->id;
}

int Application::setTimeout(std::function<void()> fn, double ms, const void* owner) {
    int id = setInterval(std::move(fn), ms, owner);
    // Relies on setInterval having just appended the new entry at the back of _timers.
    _timers.back()->repeat = false;
    return id;
}

void Application::clearTimer(int id) {
    // Marking comes before erasing because runTimers may hold the same entry in its due list; the
    // mark is what stops it there.
    for (auto& t : _timers)
        if (t->id == id) t->alive = false;
    std::erase_if(_timers, [](auto& t) { return !t->alive; });
}

std::size_t Application::numTimers() const { return _timers.size(); }

void Application::runTimers() {
    // Slack for sums of frame times that land a hair before the due time.
    const double now = _time * 1000.0 + 1e-6;
    // Due timers are gathered before any callback runs, so callbacks may change _timers freely. A
    // timer created by one of them is not in this list and runs next frame at the earliest. Equal
    // due times keep creation order through the stable sort.
    std::vector<std::shared_ptr<TimerEntry>> due;
    for (auto& t : _timers)
        if (t->alive && t->due <= now) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
    for (auto& t : due) {
        if (!t->alive) continue;  // cleared by an earlier timer of this frame
        if (t->repeat) {
            // The next due time is set before the callback. With a 10 ms interval, due 100 and now
            // 135, the step gives 110, still past, so due becomes 145 and the missed runs are
            // dropped. The 0.001 ms floor keeps a zero interval moving forward.
            t->due += std::max(t->interval, 1e-3);
            if (t->due <= now) t->due = now + std::max(t->interval, 1e-3);
        } else {
            t->alive = false;
        }
        auto fn = t->fn;
        guard("Application: a timer", fn);
    }
    std::erase_if(_timers, [](auto& t) { return !t->alive; });
}

FrameDelays::Handle Application::delayNative(std::function<void()> fn, double frames, const void* owner) {
    return _nativeDelays.add(std::move(fn), frames, owner);
}

int Application::addPoller(std::function<void()> fn, const void* owner) {
    int id = _nextId++;
    _pollers.push_back({id, std::move(fn), owner});
    return id;
}

void Application::removePoller(int id) {
    std::erase_if(_pollers, [id](const Poller& p) { return p.id == id; });
}

bool Application::openUrl(const std::string& url) { return _pages.open(url); }

void Application::cancelOwner(const void* owner) {
    // Null is the default owner of timers and pollers, so without this return a null argument
    // would cancel all those that have no owner.
    if (!owner) return;
    for (auto& t : _timers)
        if (t->owner == owner) t->alive = false;
    std::erase_if(_timers, [](auto& t) { return !t->alive; });
    _nativeDelays.cancelOwner(owner);
    _tweens.killOwner(owner);
    std::erase_if(_pollers, [owner](const Poller& p) { return p.owner == owner; });
    removeEventListenersOf(owner);
    if (_gpu) _gpu->cancelOwner(owner);
}

}  // namespace runtime
