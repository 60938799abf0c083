// Program entry: reads the command line, opens the backend it asks for and runs the game driver
// on it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessBackend.h"
#include "runtime/DebugLog.h"
#include "runtime/LaunchOptions.h"

#ifdef VARDEMONT_WEB
#include "backend/web/WebBackend.h"
#else
#include "backend/sdl/SdlBackend.h"
#endif

namespace {

// Turns the command line into options, opens one backend and runs the game driver on it; this
// helper creates the driver, prints its error on failure and gives it its launch script. Parsing,
// help, the log file and the bot settings are dealt with before a backend is opened, so a bad
// command line ends with exit code 2. A backend or driver that cannot be made ends with 1. The web
// build hands the driver over to the page, while the other build runs it here and may let the bot
// decide the exit code.
std::unique_ptr<GameDriver> drive(std::unique_ptr<runtime::Backend> backend, GameDriver::Options options,
                                  const runtime::LaunchOptions& launch) {
    std::string error;
    auto driver = GameDriver::create(std::move(backend), std::move(options), error);
    if (!driver) {
        std::fprintf(stderr, "vardemont: the graphics card cannot draw the game: %s\n", error.c_str());
        return nullptr;
    }
    driver->script(launch);
    return driver;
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
    auto autoplay = Autoplay::from(*options, error);
    // An empty bot setting is no failure, since a run without a bot gives one too; only a filled
    // error string stops the program.
    if (!error.empty()) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 2;
    }

#ifdef VARDEMONT_WEB
    auto web = backend::WebBackend::create(error);
    if (!web) {
        std::fprintf(stderr, "vardemont: %s\n", error.c_str());
        return 1;
    }
    // The bot plays in headless and desktop runs; the page is played by hand.
    (void)autoplay;
    auto driver = drive(std::move(web), GameDriver::pageOptions(*options), *options);
    if (!driver) return 1;
    GameDriver::runInPage(std::move(driver));
    return 0;
#else
    using Mode = runtime::LaunchOptions::Mode;
    std::unique_ptr<runtime::Backend> backend;
    const bool headless = options->mode == Mode::Headless;
    if (headless) {
        backend = std::make_unique<backend::HeadlessBackend>();
    } else {
        backend = backend::SdlBackend::create(options->mode == Mode::Offscreen, 1024, 768, error);
        if (!backend) {
            std::fprintf(stderr,
                         "vardemont: a display is needed to open the game window: %s. "
                         "Run 'vardemont --headless' (no picture) or 'vardemont --offscreen' (pictures "
                         "with --shot) instead.\n",
                         error.c_str());
            return 1;
        }
    }
    auto driver = drive(std::move(backend), GameDriver::optionsFor(*options, headless), *options);
    if (!driver) return 1;
    std::unique_ptr<Autoplay> bot;
    // Declared after the driver it is built on, so it is destroyed first when main returns.
    if (autoplay) bot = std::make_unique<Autoplay>(*driver, *autoplay, stdout);
    // Headless and offscreen runs step as fast as they can; a window keeps 60 frames a second.
    const int code = driver->run(options->mode == Mode::Window);
    if (!bot) return code;
    bot->finish();
    // The driver's failure wins: codes 3 and 1 exit with 3, while 0 from the driver and 1 from the
    // bot exit with 1.
    return code ? code : bot->exitCode();
#endif
}
