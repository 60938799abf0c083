// Program entry: reads the command line, opens the backend and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "runtime/LaunchOptions.h"

#ifdef VARDEMONT_WEB
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include "backend/web/WebBackend.h"
#else
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include "backend/sdl/SdlBackend.h"
#endif

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct Loop {
    std::unique_ptr<runtime::Backend> backend;
    runtime::LaunchOptions options;
    long frame = 0;
    double last = 0;
    bool quit = false;

    void drawFrame() {
        if (!backend->hasGL()) return;
        glViewport(0, 0, backend->drawableWidth(), backend->drawableHeight());
        glClearColor(0.10f, 0.14f, 0.24f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void shoot(const std::string& file) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        if (!backend->readPixels(px, w, h)) {
            std::fprintf(stderr, "vardemont: no picture to write to %s (use --offscreen)\n", file.c_str());
            return;
        }
        if (!runtime::writePng(file, px, w, h))
            std::fprintf(stderr, "vardemont: cannot write %s\n", file.c_str());
    }

    // One frame of the loop; false once the program should stop.
    bool step() {
        std::vector<runtime::BackendEvent> events;
        backend->pollEvents(events);
        for (auto& e : events)
            if (e.kind == runtime::BackendEvent::Kind::Quit) quit = true;
        drawFrame();
        for (auto& s : options.shots)
            if (s.frame == frame) shoot(s.file);
        ++frame;
        if (frame % 30 == 0) backend->setTitle("Vardemont - frame " + std::to_string(frame));
        bool last = options.frames && frame >= *options.frames;
        if (last && options.screenshot) shoot(*options.screenshot);
        backend->present();
        return !quit && !last;
    }
};

Loop* gLoop = nullptr;

#ifdef VARDEMONT_WEB
void webFrame() {
    // The page calls us at its refresh rate; the game advances in fixed 60 Hz frames.
    double now = gLoop->backend->now();
    double passed = now - gLoop->last;
    if (passed < kFrameSeconds * 0.9) return;
    gLoop->last = now;
    gLoop->step();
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

    static Loop loop;
    gLoop = &loop;
    loop.options = *options;

#ifdef VARDEMONT_WEB
    auto web = backend::WebBackend::create(error);
    if (!web) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 1;
    }
    loop.backend = std::move(web);
    loop.last = loop.backend->now();
    emscripten_set_main_loop(webFrame, 0, 0);
    return 0;
#else
    using Mode = runtime::LaunchOptions::Mode;
    if (options->mode == Mode::Headless) {
        loop.backend = std::make_unique<backend::HeadlessBackend>();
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
        loop.backend = std::move(sdl);
    }
    const double step = options->step.value_or(kFrameSeconds);
    const bool fixed = options->step.has_value() || options->mode != Mode::Window;
    double next = loop.backend->now();
    while (loop.step()) {
        if (fixed) continue;
        next += step;
        double now = loop.backend->now();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
        else if (now - next > 0.1) next = now;  // a stall never turns into a burst of frames
    }
    return 0;
#endif
}
