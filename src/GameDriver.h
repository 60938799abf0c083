// The game driver: owns the application, its display (GL renderer, display framework, native
// layer) and the start chain, and steps frames. Whoever steers the game from outside (the
// command line's scripted taps and pictures, a bot) looks at it once a frame through
// `frameBegins` and touches it through the backend's pointer events, the road a finger takes;
// nothing here calls a screen's methods.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "StartChain.h"
#include "runtime/Application.h"
#include "runtime/LaunchOptions.h"
#include "signal/Signal.h"

class ScreensManager;
namespace gyrfal {
class DisplayHost;
class Gyrfal;
class Stage;
}  // namespace gyrfal

class GameDriver {
public:
    struct Options {
        runtime::Application::Options app;
        // Off: a run without GL draws nothing (nobody looks at it); the frames run as ever.
        bool draw = true;
        // Stop after this many frames; none: until the game ends.
        std::optional<long> frames;
        // Runs once the application and its display exist and is handed the start of the
        // chain, to call when the program may begin (the page fetches files first); none: the
        // chain begins at once.
        std::function<void(runtime::Application&, std::function<void()> begin)> beforeStart;
    };
    // The options of a launch from the command line; `headless` runs keep memory stores (unless
    // a store folder is given) and the silent, scripted services.
    static Options optionsFor(const runtime::LaunchOptions& launch, bool headless);
#ifdef VARDEMONT_WEB
    // The same for the page: its files come from beside it, each checked against the shipped
    // digests as the desktop's are, pictures are decoded by the browser, and the library's
    // pictures are fetched before the game begins.
    static Options pageOptions(const runtime::LaunchOptions& launch);
#endif

    // The application over `backend` with its display, and the game begun through the start
    // chain. None, with the reason, when the display cannot draw on the backend.
    static std::unique_ptr<GameDriver> create(std::unique_ptr<runtime::Backend> backend, Options options,
                                              std::string& error);
    // The one reset (GameState::resetAll), then the chain, the display and the application.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // One frame: `frameBegins`, then the application's frame (`frameDrawn` once both layers
    // are drawn). False once the program should stop: quit asked for, the frame limit reached,
    // the run failed (out of memory) or the installed game unable to start (then the reason is
    // on standard error and exitCode() is 1).
    bool step();
    // Steps until the program should stop and answers its exit code. A window keeps 60 frames a
    // second; other runs step as fast as they can.
    int run(bool paced);
#ifdef VARDEMONT_WEB
    // The page's frames drive the driver from now on, at 60 a second; it lives as long as the page.
    static void runInPage(std::unique_ptr<GameDriver> driver);
#endif

    // The command line's script: --tap (down at its frame, up two frames later), --shot and
    // --screenshot (the picture of a frame once it is drawn).
    void script(const runtime::LaunchOptions& launch);

    // Frames run so far; the frame being run while `frameBegins` and `frameDrawn` are sent.
    long frame() const { return _frame; }
    runtime::Application& app() { return *_app; }
    gyrfal::Gyrfal& display() const;
    const std::shared_ptr<gyrfal::Stage>& stage() const;
    // The screen manager; none before the game has started.
    ScreensManager* screens() const;
    // The application's clock, in seconds.
    double time() const { return _app->time(); }
    // True once the main menu is on show.
    bool started() const;
    int exitCode() const { return _exitCode; }

    // Before each frame's events are read: look at the game, touch it.
    signals::Signal<GameDriver&> frameBegins;
    // Once both layers of a frame are drawn, before it is presented.
    signals::Signal<GameDriver&> frameDrawn;

    // A finger at a design-space point (1024 x 768), as backend pointer events at the window
    // pixels the viewport shows it at; they are read with the next frame's events.
    void touchDown(float x, float y) { touch(runtime::BackendEvent::Kind::PointerDown, x, y); }
    void touchMove(float x, float y) { touch(runtime::BackendEvent::Kind::PointerMove, x, y); }
    void touchUp(float x, float y) { touch(runtime::BackendEvent::Kind::PointerUp, x, y); }
    // The last drawn frame as a PNG file; false, with the reason on standard error, without one.
    bool screenshot(const std::string& file);

private:
    GameDriver() = default;
    void touch(runtime::BackendEvent::Kind kind, float x, float y);

    std::unique_ptr<runtime::Application> _app;
    std::shared_ptr<gyrfal::DisplayHost> _host;
    StartChain _chain;
    std::optional<long> _frames;
    double _pace = runtime::Application::kFrameSeconds;  // seconds a paced frame takes
    long _frame = 0;
    int _exitCode = 0;
};
