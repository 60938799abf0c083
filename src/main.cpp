// Program entry: reads the command line, opens the backend and runs the application's frames
// with the display (GL renderer, display framework, native layer) on them.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "gyrfal/DisplayHost.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/LaunchOptions.h"

#ifdef VARDEMONT_WEB
#include <emscripten/emscripten.h>

#include "backend/web/WebBackend.h"
#else
#include <SDL2/SDL.h>

#include "backend/sdl/SdlBackend.h"
#endif

namespace {

struct Program {
    runtime::LaunchOptions options;
    std::unique_ptr<runtime::Application> app;
    std::shared_ptr<gyrfal::DisplayHost> host;
    double last = 0;
    bool done = false;

    void shoot(const std::string& file) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        if (!app->backend().readPixels(px, w, h)) {
            std::fprintf(stderr, "vardemont: no picture to write to %s (use --offscreen)\n", file.c_str());
            return;
        }
        if (!runtime::writePng(file, px, w, h)) std::fprintf(stderr, "vardemont: cannot write %s\n", file.c_str());
    }

    // Taps are given in design space; the backend speaks window pixels.
    void injectTaps(long frame) {
        auto& b = app->backend();
        const auto vp = gyrfal::Viewport::fit(b.drawableWidth(), b.drawableHeight());
        for (const auto& t : options.taps) {
            if (t.frame != frame) continue;
            const auto p = vp.designToWindow(t.x, t.y, b.windowWidth(), b.windowHeight(), b.drawableWidth(),
                                             b.drawableHeight());
            for (auto kind : {runtime::BackendEvent::Kind::PointerDown, runtime::BackendEvent::Kind::PointerUp}) {
                runtime::BackendEvent e{kind};
                e.x = p.x;
                e.y = p.y;
                app->injectEvent(e);
            }
        }
    }

    bool start(std::unique_ptr<runtime::Backend> backend) {
        runtime::Application::Options o;
        o.seed = options.seed;
        o.fixedStep = options.step;
        if (!o.fixedStep && options.mode != runtime::LaunchOptions::Mode::Window) o.fixedStep = 1.0 / 60.0;
        if (options.mode == runtime::LaunchOptions::Mode::Window) o.stores = runtime::Application::Options::Stores::Files;
        if (options.storeDir) {
            o.stores = runtime::Application::Options::Stores::Files;
            o.storeDir = *options.storeDir;
        }
        app = std::make_unique<runtime::Application>(std::move(backend), std::move(o));
        std::string error;
        host = gyrfal::DisplayHost::create(*app, error);
        if (!host) {
            std::fprintf(stderr, "vardemont: the graphics card cannot draw the game: %s\n", error.c_str());
            return false;
        }
        // After the display tree and the native layer are drawn, before the frame is shown.
        app->nativeDraw().add([this] {
            const long frame = app->frameCount() - 1;
            for (auto& s : options.shots)
                if (s.frame == frame) shoot(s.file);
            if (options.frames && frame + 1 >= *options.frames && options.screenshot) shoot(*options.screenshot);
        });
        return true;
    }

    // One frame; false once the program should stop.
    bool step() {
        injectTaps(app->frameCount());
        app->runFrame();
        if (options.frames && app->frameCount() >= *options.frames) return false;
        return !app->quitRequested();
    }
};

Program* gProgram = nullptr;

#ifdef VARDEMONT_WEB
void webFrame() {
    // The page calls us at its refresh rate; the game advances in fixed 60 Hz frames.
    double now = gProgram->app->backend().now();
    if (now - gProgram->last < runtime::Application::kFrameSeconds * 0.9) return;
    gProgram->last = now;
    if (!gProgram->done && !gProgram->step()) gProgram->done = true;
}
#endif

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
    if (options->logFile && !runtime::DebugLog::openFile(*options->logFile))
        std::fprintf(stderr, "vardemont: cannot write the log to %s\n", options->logFile->c_str());

    static Program program;
    gProgram = &program;
    program.options = *options;

#ifdef VARDEMONT_WEB
    auto web = backend::WebBackend::create(error);
    if (!web) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 1;
    }
    if (!program.start(std::move(web))) return 1;
    program.last = program.app->backend().now();
    emscripten_set_main_loop(webFrame, 0, 0);
    return 0;
#else
    using Mode = runtime::LaunchOptions::Mode;
    std::unique_ptr<runtime::Backend> backend;
    if (options->mode == Mode::Headless) {
        backend = std::make_unique<backend::HeadlessBackend>();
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
        backend = std::move(sdl);
    }
    if (!program.start(std::move(backend))) return 1;
    // Fixed 60 frames a second whatever the display's refresh: frame-counted effects rely on it.
    const bool paced = options->mode == Mode::Window && !options->step;
    double next = program.app->backend().now();
    while (program.step()) {
        if (!paced) continue;
        next += runtime::Application::kFrameSeconds;
        const double now = program.app->backend().now();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
        else if (now - next > 0.1) next = now;  // a stall never turns into a burst of frames
    }
    program.host.reset();
    program.app.reset();
    return 0;
#endif
}
