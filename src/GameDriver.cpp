// The game driver: the application and its display made and torn down in the order the game's
// singletons need, frames stepped, and the command line's script on the per-frame hooks.
#include "GameDriver.h"

#include <cstdio>
#include <vector>

#include "Vardemont.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/DisplayHost.h"
#include "gyrfal/Gyrfal.h"
#include "gyrfal/Stage.h"
#include "gyrfal/Viewport.h"
#include "runtime/PlatformServices.h"
#include "settings/GV.h"
#include "util/GameState.h"

#include <chrono>
#include <thread>

#ifdef VARDEMONT_WEB
#include <emscripten/emscripten.h>

#include "backend/web/BrowserPictures.h"
#include "backend/web/WebFileSource.h"
#include "runtime/ShippedFiles.h"
#endif

GameDriver::Options GameDriver::optionsFor(const runtime::LaunchOptions& launch, bool headless) {
    Options o;
    o.app.seed = launch.seed;
    if (launch.step) o.app.fixedStep = *launch.step;
    else if (launch.mode != runtime::LaunchOptions::Mode::Window) o.app.fixedStep = runtime::Application::kFrameSeconds;
    if (headless && !launch.storeDir) {
        o.app.stores = runtime::Application::Options::Stores::Memory;
    } else {
        o.app.stores = runtime::Application::Options::Stores::Files;
        o.app.storeDir = launch.storeDir.value_or("");
    }
    // Headless runs keep the silent, scripted services; the others get sound and the network.
    if (!headless) o.app.services = [] { return runtime::PlatformServices::create(); };
    o.draw = !headless;
    o.frames = launch.frames;
    return o;
}

#ifdef VARDEMONT_WEB
GameDriver::Options GameDriver::pageOptions(const runtime::LaunchOptions& launch) {
    Options o = optionsFor(launch, false);
    o.app.files = std::make_shared<runtime::ShippedFileSource>(std::make_shared<backend::WebFileSource>("assets"));
    o.beforeStart = [](runtime::Application& app, std::function<void()> begin) {
        app.loaders().setPictureDecoder(backend::browserPictureDecoder(app.completions()));
        // The library's pictures come from beside the page before the game asks for them.
        backend::fetchProgramFiles(app, std::move(begin));
    };
    return o;
}
#endif

std::unique_ptr<GameDriver> GameDriver::create(std::unique_ptr<runtime::Backend> backend, Options options,
                                               std::string& error) {
    std::unique_ptr<GameDriver> d(new GameDriver());
    d->_frames = options.frames;
    d->_pace = options.app.fixedStep.value_or(runtime::Application::kFrameSeconds);
    d->_app = std::make_unique<runtime::Application>(std::move(backend), std::move(options.app));
    d->_host = gyrfal::DisplayHost::create(*d->_app, error);
    if (!d->_host) return nullptr;
    auto display = d->_host->gyrfal();
    display->stage()->setColor(0x000000);
    if (!options.draw) display->setDrawing(false);
    GameDriver* self = d.get();
    d->_app->nativeDraw().add([self] { self->frameDrawn.dispatch(*self); }, self);
    // The document class on the runtime creates the main class once the program may start.
    auto begin = [self] { self->_chain = StartChain::begin(*self->_app, *self->_host); };
    if (options.beforeStart) options.beforeStart(*d->_app, begin);
    else begin();
    return d;
}

GameDriver::~GameDriver() {
    if (_app) _app->nativeDraw().removeOwner(this);
    _chain.preloader.reset();
    // The game's singletons hold the application and the display: they go first.
    GameState::resetAll();
    _chain.framework.reset();
    _host.reset();
    _app.reset();
}

bool GameDriver::step() {
    frameBegins.dispatch(*this);
    _app->runFrame();
    ++_frame;
    if (_frame % 30 == 0) _app->backend().setTitle("Vardemont - frame " + std::to_string(_frame));
    if (const auto failure = _app->failure()) {
        std::fprintf(stderr, "vardemont: %s\n", failure->c_str());
        _exitCode = 1;
        return false;
    }
    // A fatal reason is only ever set through the facade, so it exists here.
    if (Vardemont::fatal && HalcyardGameFrameworkAddons::exists() && HalcyardGameFrameworkAddons::instance().isAir()) {
        std::fprintf(stderr, "vardemont: %s\n", Vardemont::fatal->c_str());
        _exitCode = 1;
        return false;
    }
    bool last = _frames && _frame >= *_frames;
    return !_app->quitRequested() && !last;
}

int GameDriver::run(bool paced) {
    double next = _app->backend().now();
    while (step()) {
        if (!paced) continue;
        next += _pace;
        double now = _app->backend().now();
        if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        else if (now - next > 0.1) next = now;  // a stall never turns into a burst of frames
    }
    return _exitCode;
}

#ifdef VARDEMONT_WEB
namespace {
std::unique_ptr<GameDriver> gPageDriver;
double gLast = 0;

void pageFrame() {
    // The page calls us at its refresh rate; the game advances in fixed 60 Hz frames.
    double now = gPageDriver->app().backend().now();
    if (now - gLast < runtime::Application::kFrameSeconds * 0.9) return;
    gLast = now;
    gPageDriver->step();
}
}  // namespace

void GameDriver::runInPage(std::unique_ptr<GameDriver> driver) {
    gPageDriver = std::move(driver);
    gLast = gPageDriver->app().backend().now();
    emscripten_set_main_loop(pageFrame, 0, 0);
}
#endif

void GameDriver::script(const runtime::LaunchOptions& launch) {
    // A scripted window size goes to the backend, which reports it as a resize, before the
    // frame's taps, so a tap of the same frame lands in the new layout.
    auto resizes = launch.resizes;
    if (!resizes.empty())
        frameBegins.add([resizes](GameDriver& d) {
            for (const auto& r : resizes)
                if (r.frame == d.frame() && !d.app().backend().resizeWindow(r.width, r.height))
                    std::fprintf(stderr, "vardemont: this window cannot be resized\n");
        });
    auto taps = launch.taps;
    if (!taps.empty())
        frameBegins.add([taps](GameDriver& d) {
            for (const auto& t : taps) {
                if (t.frame == d.frame()) d.touchDown(t.x, t.y);
                else if (t.frame + 2 == d.frame()) d.touchUp(t.x, t.y);
            }
        });
    auto shots = launch.shots;
    auto last = launch.screenshot;
    auto frames = launch.frames;
    if (!shots.empty() || last)
        frameDrawn.add([shots, last, frames](GameDriver& d) {
            for (const auto& s : shots)
                if (s.frame == d.frame()) d.screenshot(s.file);
            if (last && frames && d.frame() + 1 >= *frames) d.screenshot(*last);
        });
}

gyrfal::Gyrfal& GameDriver::display() const { return *_host->gyrfal(); }

const std::shared_ptr<gyrfal::Stage>& GameDriver::stage() const { return _host->gyrfal()->stage(); }

ScreensManager* GameDriver::screens() const { return GV::screenManager.get(); }

bool GameDriver::started() const { return Vardemont::started; }

void GameDriver::touch(runtime::BackendEvent::Kind kind, float x, float y) {
    auto& b = _app->backend();
    // Through the viewport the game is drawn with, as the last frame laid it out.
    const auto& vp = display().viewport();
    auto p = vp.designToWindow(x, y, b.windowWidth(), b.windowHeight(), b.drawableWidth(), b.drawableHeight());
    runtime::BackendEvent e{kind};
    e.x = p.x;
    e.y = p.y;
    _app->injectEvent(e);
}

bool GameDriver::screenshot(const std::string& file) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!_app->backend().readPixels(px, w, h)) {
        std::fprintf(stderr, "vardemont: no picture to write to %s (use --offscreen)\n", file.c_str());
        return false;
    }
    if (!runtime::writePng(file, px, w, h)) {
        std::fprintf(stderr, "vardemont: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}
