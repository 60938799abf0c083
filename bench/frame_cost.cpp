// Draw calls and main-thread CPU of one frame, on the main menu of the real game: the release
// build's start-up chain on SDL's offscreen GL, as `vardemont --offscreen` runs it, then a
// stretch of frames on the menu, each measured on its own; and the process's peak resident
// memory after 400 and after 4000 frames of that one run, so that their ratio shows growth and
// nothing else. Prints "row" lines for scripts/run-bench's table. The battle's rows are
// printed as not measurable until a battle can be reached (see scripts/run-bench).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/WaitFor.h"
#include "StartChain.h"
#include "Vardemont.h"
#include "backend/sdl/SdlBackend.h"
#include "framework/HalcyardGameFrameworkAddons.h"
#include "gyrfal/DisplayHost.h"
#include "runtime/Application.h"
#include "runtime/DebugLog.h"
#include "runtime/PlatformServices.h"
#include "settings/GV.h"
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
    // No battle can be reached from the menu yet ("Play" does nothing).
    row("draw calls a frame, battle", "n/a (no battle yet)", "<= 8");
    row("main-thread CPU a frame, battle", "n/a (no battle yet)", "<= 0.5 ms");
    row("autoplay speed against real time", "n/a (no battle yet)", ">= 2000x");
    std::filesystem::remove_all(dir);
    return 0;
}
