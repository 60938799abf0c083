// Program entry: reads the command line, opens the backend, sets up the application with the
// display (GL renderer, display framework, native layer), and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "StartChain.h"
#include "Vardemont.h"
#include "backend/headless/HeadlessBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/DisplayHost.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/LaunchOptions.h"
#include "runtime/LocalStore.h"
#include "runtime/ShippedFiles.h"

#ifdef VARDEMONT_WEB
#include <emscripten/emscripten.h>

#include "backend/web/WebBackend.h"
#include "backend/web/WebFileSource.h"
#else
#include <SDL2/SDL.h>

#include "backend/sdl/SdlBackend.h"
#endif

namespace {

struct Program {
    runtime::LaunchOptions options;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::DisplayHost> host;
    StartChain chain;
    long frame = 0;  // frames run so far; --tap and --shot count from 0
    int exitCode = 0;

    // The document class on the runtime creates the main class once the program may start.
    void startGame() { chain = StartChain::begin(*app, *host); }

    void shoot(const std::string& file) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        if (!app->backend().readPixels(px, w, h)) {
            std::fprintf(stderr, "vardemont: no picture to write to %s (use --offscreen)\n", file.c_str());
            return;
        }
        if (!runtime::writePng(file, px, w, h)) std::fprintf(stderr, "vardemont: cannot write %s\n", file.c_str());
    }

    // A design-space tap goes in as backend pointer events at window pixels, so it takes the
    // same road as a real click: down at its frame, up two frames later.
    void injectTaps() {
        auto& b = app->backend();
        for (auto& t : options.taps) {
            using K = runtime::BackendEvent::Kind;
            if (t.frame != frame && t.frame + 2 != frame) continue;
            auto vp = gyrfal::Viewport::fit(b.drawableWidth(), b.drawableHeight());
            auto p = vp.designToWindow(t.x, t.y, b.windowWidth(), b.windowHeight(), b.drawableWidth(), b.drawableHeight());
            runtime::BackendEvent e{t.frame == frame ? K::PointerDown : K::PointerUp};
            e.x = p.x;
            e.y = p.y;
            app->injectEvent(e);
        }
    }

    // Screenshots read the frame once both layers are drawn and before it is presented (a
    // window's back buffer is undefined after the swap).
    void shootDrawnFrame() {
        for (auto& s : options.shots)
            if (s.frame == frame) shoot(s.file);
        if (options.frames && frame + 1 >= *options.frames && options.screenshot) shoot(*options.screenshot);
    }

    // One frame of the loop; false once the program should stop.
    bool step() {
        injectTaps();
        app->runFrame();
        ++frame;
        if (frame % 30 == 0) app->backend().setTitle("Vardemont - frame " + std::to_string(frame));
        bool last = options.frames && frame >= *options.frames;
        if (const auto& failure = app->failure()) {
            std::fprintf(stderr, "vardemont: %s\n", failure->c_str());
            exitCode = 1;
            return false;
        }
        // A fatal reason is only ever set through the facade, so it exists here.
        if (Vardemont::fatal && HalcyardGameFrameworkAddons::exists() && HalcyardGameFrameworkAddons::instance().isAir()) {
            std::fprintf(stderr, "vardemont: %s\n", Vardemont::fatal->c_str());
            exitCode = 1;
            return false;
        }
        return !app->quitRequested() && !last;
    }
};

Program* gProgram = nullptr;

#ifdef VARDEMONT_WEB
double gLast = 0;
void webFrame() {
    // The page calls us at its refresh rate; the game advances in fixed 60 Hz frames.
    double now = gProgram->app->backend().now();
    if (now - gLast < runtime::Application::kFrameSeconds * 0.9) return;
    gLast = now;
    gProgram->step();
}
#endif

bool setUp(Program& p, std::unique_ptr<runtime::Backend> backend, bool headless) {
    runtime::Application::Options o;
    o.seed = p.options.seed;
    if (p.options.step) o.fixedStep = *p.options.step;
    else if (p.options.mode != runtime::LaunchOptions::Mode::Window) o.fixedStep = runtime::Application::kFrameSeconds;
    if (headless && !p.options.storeDir) {
        o.stores = runtime::Application::Options::Stores::Memory;
    } else {
        o.stores = runtime::Application::Options::Stores::Files;
        o.storeDir = p.options.storeDir.value_or("");
    }
    // Headless runs keep the silent, scripted services; the others get sound and the network.
    if (!headless) o.services = [] { return runtime::PlatformServices::create(); };
    p.app = std::make_unique<runtime::Application>(std::move(backend), o);
    std::string error;
    p.host = gyrfal::DisplayHost::create(*p.app, error);
    if (!p.host) {
        std::fprintf(stderr, "vardemont: the graphics card cannot draw the game: %s\n", error.c_str());
        return false;
    }
    p.host->gyrfal()->stage()->setColor(0x000000);
    Program* program = &p;
    p.app->nativeDraw().add([program] { program->shootDrawnFrame(); });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = runtime::LaunchOptions::parse(args, error);
    if (!options) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(runtime::LaunchOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options->logFile && !runtime::DebugLog::openFile(*options->logFile)) {
        std::fprintf(stderr, "vardemont: cannot open the log file %s\n", options->logFile->c_str());
        return 2;
    }

    static Program program;
    gProgram = &program;
    program.options = *options;

#ifdef VARDEMONT_WEB
    auto web = backend::WebBackend::create(error);
    if (!web) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 1;
    }
    if (!setUp(program, std::move(web), false)) return 1;
    program.app->loaders().setFileSource(
        std::make_shared<runtime::ShippedFileSource>(std::make_shared<backend::WebFileSource>("assets")));
    gLast = program.app->backend().now();
    program.startGame();
    emscripten_set_main_loop(webFrame, 0, 0);
    return 0;
#else
    using Mode = runtime::LaunchOptions::Mode;
    if (options->mode == Mode::Headless) {
        if (!setUp(program, std::make_unique<backend::HeadlessBackend>(), true)) return 1;
    } else {
        auto sdl = backend::SdlBackend::create(options->mode == Mode::Offscreen, 1024, 768, error);
        if (!sdl) {
            std::fprintf(stderr,
                         "vardemont: a display is needed to open the game window: %s. "
                         "Run 'vardemont --headless' (no picture) or 'vardemont --offscreen' (pictures "
                         "with --shot) instead.\n",
                         error.c_str());
            return 1;
        }
        if (!setUp(program, std::move(sdl), false)) return 1;
    }
    program.startGame();
    // Headless and offscreen runs step as fast as they can; a window keeps 60 frames a second.
    const bool paced = options->mode == Mode::Window;
    const double step = options->step.value_or(runtime::Application::kFrameSeconds);
    double next = program.app->backend().now();
    while (program.step()) {
        if (!paced) continue;
        next += step;
        double now = program.app->backend().now();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
        else if (now - next > 0.1) next = now;  // a stall never turns into a burst of frames
    }
    program.chain.preloader.reset();
    HalcyardGameFrameworkAddons::shutdown();
    program.chain.framework.reset();
    program.host.reset();
    program.app.reset();
    return program.exitCode;
#endif
}
