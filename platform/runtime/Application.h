// The application: owns the backend and runs the frame in its fixed order (backend events; due
// timers; native frame: its listeners, the tweening library, native delays; completions and
// service pollers; the GPU step; the native layer and present). It also holds the runtime's
// services: capabilities, timers, random streams, the class registry, loaders and stores.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Backend.h"
#include "runtime/Capabilities.h"
#include "runtime/ClassRegistry.h"
#include "runtime/CompletionQueue.h"
#include "runtime/EventDispatcher.h"
#include "runtime/FrameDelays.h"
#include "runtime/GpuLayer.h"
#include "runtime/Loaders.h"
#include "runtime/PlatformServices.h"
#include "runtime/RandomStreams.h"
#include "runtime/web/PageOpener.h"
#include "signal/Signal.h"
#include "tween/TweenEngine.h"

namespace runtime {

class Application : public EventDispatcher {
public:
    // Named events of the application.
    static constexpr const char* Activate = "activate";      // once per transition to active
    static constexpr const char* Deactivate = "deactivate";  // once per transition to inactive
    // Once per transition of the window off the screen (minimised or hidden) and back; a
    // focus change alone is neither.
    static constexpr const char* Hide = "hide";
    static constexpr const char* Show = "show";
    static constexpr const char* EnterFrame = "enterFrame";  // native frame; data: passed seconds
    static constexpr const char* Resize = "resize";          // data: std::pair<int, int> window size
    static constexpr const char* KeyDown = "keyDown";        // data: int key code
    // A native click (pointer released), at the backend step: data std::pair<float, float>, the
    // point in window pixels. The native stage's listeners (page links) use it.
    static constexpr const char* Click = "click";

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kMaxPassed = 0.1;

    struct Options {
        std::optional<std::uint64_t> seed;  // none: a seed from the system's entropy
        // Seconds per frame for every frame instead of real time (headless runs, --step).
        std::optional<double> fixedStep;
        enum class Stores { Memory, Files } stores = Stores::Memory;
        std::string storeDir;  // for Files; empty: the user's data folder
        std::shared_ptr<FileSource> files;  // none: the shipped files of the assets folder beside the program
        // Sound, the sound library and web loads; none: the headless ones (silent audio that
        // keeps time, scripted web loads). Programs pass PlatformServices::create.
        std::function<PlatformServices()> services;
    };

    Application(std::unique_ptr<Backend> backend, Options options);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The running application, or null.
    static Application* current();

    Backend& backend() { return *_backend; }

    // One frame. Passed time is the fixed step, or the real time since the previous frame,
    // at most 0.1 s.
    void runFrame();
    void runFrame(double passedSeconds);
    long frameCount() const { return _frame; }
    // Sum of the passed seconds of all frames: the clock of timers.
    double time() const { return _time; }
    // Calendar time in milliseconds since the Unix epoch, from the backend (fixed when headless).
    double epochMilliseconds() const { return _backend->epochMilliseconds(); }
    bool quitRequested() const { return _quit || failure().has_value(); }
    void requestQuit() { _quit = true; }
    // Why the run cannot go on (memory ran out); the program ends with it and a failure code.
    std::optional<std::string> failure() const;
    // Records the first such reason, logged; the loop then stops. Safe from any thread (a
    // worker that runs out of memory stops the run too).
    void fail(const std::string& reason);

    // Handled with the backend's own events at the start of the next frame (scripted taps).
    void injectEvent(const BackendEvent& e) { _injected.push_back(e); }

    // Timers on the application clock, in milliseconds; due ones run in due order at the
    // timer step. An interval timer that fell behind does not run twice in a frame.
    int setInterval(std::function<void()> fn, double ms, const void* owner = nullptr);
    int setTimeout(std::function<void()> fn, double ms, const void* owner = nullptr);
    void clearTimer(int id);
    std::size_t numTimers() const;

    // The native frame's delays (counted in native frames, which run from start-up on).
    FrameDelays::Handle delayNative(std::function<void()> fn, double frames = 1, const void* owner = nullptr);
    tween::TweenEngine& tweens() { return _tweens; }

    // Asynchronous results (any thread posts, the completion step runs them).
    CompletionQueue& completions() { return _completions; }
    // Run once a frame right after the completions (audio channel polling and the like).
    int addPoller(std::function<void()> fn, const void* owner = nullptr);
    void removePoller(int id);

    // The display framework's GPU step; none until it exists.
    void setGpuLayer(std::shared_ptr<GpuLayer> layer) { _gpu = std::move(layer); }
    const std::shared_ptr<GpuLayer>& gpuLayer() const { return _gpu; }
    // The native layer draws itself here, above the display tree, before the frame is presented.
    signals::Signal<>& nativeDraw() { return _nativeDraw; }
    // Pointer input of the frame in window pixels, one call each, before the GPU step (native
    // clicks: the native stage listens here).
    signals::Signal<const PointerInput&>& nativePointer() { return _nativePointer; }

    bool active() const { return _active; }
    bool shown() const { return _shown; }
    const Capabilities& capabilities() const { return _capabilities; }
    ClassRegistry& classes() { return _classes; }
    RandomStreams& random() { return _random; }
    Loaders& loaders() { return _loaders; }
    // Polled at the completion step; the sound library's classes join classes() as it loads.
    PlatformServices& services() { return _services; }
    // http and https only; anything else is refused and logged.
    bool openUrl(const std::string& url);

    // Everything `owner` scheduled: timers, native delays, tweens, pollers, the GPU layer's
    // clock objects and delays, and its application event listeners.
    void cancelOwner(const void* owner);

private:
    struct TimerEntry {
        int id;
        double due;       // ms on the application clock
        double interval;  // ms; 0 for a one-shot timer
        bool repeat;
        std::function<void()> fn;
        const void* owner;
        bool alive = true;
    };
    struct Poller {
        int id;
        std::function<void()> fn;
        const void* owner;
    };
    void handleEvents(std::vector<PointerInput>& pointer);
    void runTimers();
    void setActive(bool active);
    void setShown(bool shown);
    template <class F>
    void guarded(const char* step, F&& f);

    std::unique_ptr<Backend> _backend;
    PageOpener _pages;
    Options _options;
    Capabilities _capabilities;
    RandomStreams _random;
    ClassRegistry _classes;
    CompletionQueue _completions;
    Loaders _loaders;
    PlatformServices _services;
    tween::TweenEngine _tweens;
    FrameDelays _nativeDelays;
    std::vector<std::shared_ptr<TimerEntry>> _timers;
    std::vector<Poller> _pollers;
    std::shared_ptr<GpuLayer> _gpu;
    signals::Signal<> _nativeDraw;
    signals::Signal<const PointerInput&> _nativePointer;
    std::vector<BackendEvent> _injected;
    long _frame = 0;
    double _time = 0;
    double _lastNow = -1;
    int _nextId = 1;
    bool _active = true;
    bool _shown = true;
    bool _quit = false;
    mutable std::mutex _failureMutex;
    std::optional<std::string> _failure;
};

}  // namespace runtime
