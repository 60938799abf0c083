// Draw calls and main-thread CPU of one frame, on the main menu of the real game: the release
// build's start-up chain on SDL's offscreen GL, as `vardemont --offscreen` runs it, then a
// stretch of frames on the menu, each measured on its own; and the process's peak resident
// memory after 400 and after 4000 frames of that one run, so that their ratio shows growth and
// nothing else. Then a real battle, played by the autoplay's bot through the game driver as
// `vardemont --offscreen --autoplay` plays it: draw calls and main-thread CPU of each of its
// frames; and the speed of `vardemont --headless --autoplay` over a run of battles. Prints "row"
// lines for scripts/run-bench's table.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/WaitFor.h"
#include "GameDriver.h"
#include "StartChain.h"
#include "autoplay/Autoplay.h"
#include "backend/headless/HeadlessBackend.h"
#include "Vardemont.h"
#include "backend/sdl/SdlBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/DisplayHost.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/PlatformServices.h"
#include "screens/ScreenGame.h"
#include "screens/ScreensManager.h"
#include "settings/GV.h"
#include "singletons/POPUP.h"
#include "util/GameState.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's peak resident memory so far, in megabytes (VmHWM).
double peakMegabytes() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void row(const std::string& figure, const std::string& value, const std::string& goal) {
    std::printf("row\t%s\t%s\t%s\n", figure.c_str(), value.c_str(), goal.c_str());
    std::fflush(stdout);
}

struct Frames {
    double drawCalls = 0, cpuMs = 0;
};

// Median draw calls and main-thread milliseconds over `count` frames.
Frames measure(runtime::Application& app, gyrfal::Renderer& renderer, int count) {
    std::vector<double> calls, cpu;
    for (int i = 0; i < count; ++i) {
        const long before = renderer.totalDrawCalls();
        const double t0 = threadSeconds();
        app.runFrame();
        cpu.push_back((threadSeconds() - t0) * 1000);
        calls.push_back(static_cast<double>(renderer.totalDrawCalls() - before));
    }
    return {median(calls), median(cpu)};
}

// The level and side of the battle measured, and the battles of the speed run.
constexpr int kBattleLevel = 8;
constexpr const char* kBattleSide = "human";
constexpr long kSpeedBattles = 10;
// Battle frames measured offscreen: the opening minute of play, whatever the battle does in it.
constexpr std::size_t kBattleFrames = 3600;

std::unique_ptr<GameDriver> battleDriver(std::unique_ptr<runtime::Backend> backend, bool headless,
                                         const std::string& storeDir, std::string& error) {
    auto launch = runtime::LaunchOptions::parse(
        {headless ? "--headless" : "--offscreen", "--seed", "7", "--store-dir", storeDir}, error);
    if (!launch) return nullptr;
    return GameDriver::create(std::move(backend), GameDriver::optionsFor(*launch, headless), error);
}

Autoplay::Options battles(long n) {
    Autoplay::Options o;
    o.battles = n;
    o.level = kBattleLevel;
    o.side = "Human";
    return o;
}

// True while a battle is on show and being played (not its end popup, not the screens' gate).
bool inBattle(GameDriver& driver) {
    auto* screens = driver.screens();
    if (!screens || screens->switching()) return false;
    auto game = std::dynamic_pointer_cast<ScreenGame>(screens->getScreenGame());
    return game && screens->getScreen() == game && game->battleOwner() && game->gameStarted() &&
           !(POPUP::exists() && POPUP::instance().isShown());
}

// A battle offscreen: the median draw calls and main-thread milliseconds of its frames.
std::optional<Frames> battleFrames(const std::string& storeDir, std::string& error) {
    auto sdl = backend::SdlBackend::create(true, 1024, 768, error);
    if (!sdl) return std::nullopt;
    auto driver = battleDriver(std::move(sdl), false, storeDir, error);
    if (!driver) return std::nullopt;
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::optional<Frames> result;
    {
        Autoplay bot(*driver, battles(1), sink);
        auto& renderer = *driver->display().renderer();
        std::vector<double> calls, cpu;
        while (!bot.finished() && calls.size() < kBattleFrames && driver->frame() < 60 * 60 * 60) {
            const bool measured = inBattle(*driver);
            const long before = renderer.totalDrawCalls();
            const double t0 = threadSeconds();
            if (!driver->step()) break;
            if (!measured) continue;
            cpu.push_back((threadSeconds() - t0) * 1000);
            calls.push_back(static_cast<double>(renderer.totalDrawCalls() - before));
        }
        if (!calls.empty()) result = Frames{median(calls), median(cpu)};
        else error = "no battle was reached";
    }
    driver.reset();
    std::fclose(sink);
    return result;
}

// Battles headless: battle seconds over wall seconds, as the autoplay's summary gives them.
std::optional<double> autoplaySpeed(const std::string& storeDir, std::string& error) {
    auto driver = battleDriver(std::make_unique<backend::HeadlessBackend>(), true, storeDir, error);
    if (!driver) return std::nullopt;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    int code = 1;
    {
        Autoplay bot(*driver, battles(kSpeedBattles), out);
        driver->run(false);
        bot.finish();
        code = bot.exitCode();
    }
    driver.reset();
    std::fclose(out);
    const std::string lines(text ? text : "", size);
    std::free(text);
    const auto at = lines.find("\"speed\":");
    if (code != 0 || at == std::string::npos) {
        error = "the autoplay run did not end every battle with its popup";
        return std::nullopt;
    }
    return std::strtod(lines.c_str() + at + 8, nullptr);
}

}  // namespace

int main() {
    runtime::DebugLog::setQuiet(true);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    auto sdl = backend::SdlBackend::create(true, 1024, 768, error);
    if (!sdl) {
        std::fprintf(stderr, "bench_frame_cost: %s\n", error.c_str());
        return 77;
    }
    char dir[] = "/tmp/vd-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    {
        runtime::Application::Options o;
        o.seed = 7;
        o.fixedStep = runtime::Application::kFrameSeconds;
        o.stores = runtime::Application::Options::Stores::Files;
        o.storeDir = dir;
        o.services = [] { return runtime::PlatformServices::create(); };
        auto app = std::make_unique<runtime::Application>(std::move(sdl), o);
        auto host = gyrfal::DisplayHost::create(*app, error);
        if (!host) {
            std::fprintf(stderr, "bench_frame_cost: %s\n", error.c_str());
            return 1;
        }
        auto chain = StartChain::begin(*app, *host);
        const bool started = testing_support::runUntil([&] { app->runFrame(); },
                                                       [] { return Vardemont::started || Vardemont::fatal; }, 60);
        if (!started || !Vardemont::started) {
            std::fprintf(stderr, "bench_frame_cost: the game did not reach its main menu\n");
            return 1;
        }
        // The menu's own entrance (tweens, the music starting) settles first.
        for (int i = 0; i < 120 || app->frameCount() < 400; ++i) app->runFrame();
        const double at400 = peakMegabytes();
        const Frames menu = measure(*app, *host->gyrfal()->renderer(), 600);
        while (app->frameCount() < 4000) app->runFrame();
        const double at4000 = peakMegabytes();
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", menu.drawCalls);
        row("draw calls a frame, main menu (median of 600 frames)", text, "-");
        std::snprintf(text, sizeof text, "%.3f ms", menu.cpuMs);
        row("main-thread CPU a frame, main menu (median of 600 frames)", text, "-");
        std::snprintf(text, sizeof text, "%.0f MB", at400);
        row("peak resident memory, offscreen, after 400 frames", text, "-");
        std::snprintf(text, sizeof text, "%.0f MB", at4000);
        row("peak resident memory, offscreen, after 4000 frames (same run)", text, "-");
        std::snprintf(text, sizeof text, "%.2f", at400 > 0 ? at4000 / at400 : 0);
        row("offscreen memory, 4000 frames over 400 (ratio)", text, "1.00 (flat)");

        chain.preloader.reset();
        // The game's singletons hold the application and the display: they go first.
        GameState::resetAll();
        chain.framework.reset();
        host.reset();
        app.reset();
    }
    std::filesystem::remove_all(dir);

    char battleDir[] = "/tmp/vd-bench-XXXXXX";
    if (!mkdtemp(battleDir)) return 1;
    char text[64];
    const std::string where = "level " + std::to_string(kBattleLevel) + ", " + kBattleSide;
    if (auto battle = battleFrames(std::string(battleDir) + "/offscreen", error)) {
        std::snprintf(text, sizeof text, "%.0f", battle->drawCalls);
        const std::string frames = ", median of " + std::to_string(kBattleFrames) + " frames)";
        row("draw calls a frame, battle (" + where + frames, text, "<= 8");
        std::snprintf(text, sizeof text, "%.3f ms", battle->cpuMs);
        row("main-thread CPU a frame, battle (" + where + frames, text, "<= 0.5 ms");
    } else {
        row("draw calls a frame, battle", "failed: " + error, "<= 8");
        row("main-thread CPU a frame, battle", "failed: " + error, "<= 0.5 ms");
    }
    if (auto speed = autoplaySpeed(std::string(battleDir) + "/headless", error)) {
        std::snprintf(text, sizeof text, "%.0fx", *speed);
        row("autoplay speed against real time (headless, " + where + ", " + std::to_string(kSpeedBattles) +
                " battles)",
            text, ">= 2000x");
    } else {
        row("autoplay speed against real time", "failed: " + error, ">= 2000x");
    }
    std::filesystem::remove_all(battleDir);
    return 0;
}
