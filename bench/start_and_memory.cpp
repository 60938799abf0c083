// The desktop program's cold start and memory, measured from outside as a player's machine
// sees them: the release program is started afresh for every run, timed from its launch to
// the main menu's log line, and its peak resident memory is read when it ends after a fixed
// number of frames. Prints one "row" line per figure for scripts/run-bench's table.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string gProgram;
std::string gStoreDir;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    pid_t pid = -1;
    int err = -1;  // the program's standard error, read end
};

// Starts the program with its standard error on a pipe (the log's lines arrive unbuffered).
std::optional<Run> launch(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all{gProgram};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    const int rc = posix_spawn(&r.pid, gProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    r.err = fds[0];
    return r;
}

// Reads the program's lines until one equals `line`; false at the end of its output.
bool waitForLine(int fd, const std::string& line) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t start = 0, end;
        while ((end = buffer.find('\n', start)) != std::string::npos) {
            if (buffer.compare(start, end - start, line) == 0) return true;
            start = end + 1;
        }
        buffer.erase(0, start);
    }
}

std::vector<std::string> modeArgs(const std::string& mode) {
    std::vector<std::string> a{"--" + mode, "--step", "0.016666", "--seed", "7"};
    if (mode != "headless") a.insert(a.end(), {"--store-dir", gStoreDir});
    return a;
}

// Seconds from launch to the main menu; none when the program never got there.
std::optional<double> coldStart(const std::string& mode) {
    auto args = modeArgs(mode);
    args.insert(args.end(), {"--frames", "100000"});
    const auto t0 = std::chrono::steady_clock::now();
    auto run = launch(args);
    if (!run) return std::nullopt;
    const bool reached = waitForLine(run->err, "start UI");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(run->pid, SIGKILL);
    close(run->err);
    int status = 0;
    waitpid(run->pid, &status, 0);
    return reached ? std::optional<double>(seconds) : std::nullopt;
}

// Peak resident megabytes of a whole run of `frames` frames; none when it failed.
std::optional<double> peakMegabytes(const std::string& mode, int frames) {
    auto args = modeArgs(mode);
    args.insert(args.end(), {"--frames", std::to_string(frames)});
    auto run = launch(args);
    if (!run) return std::nullopt;
    char sink[4096];
    while (read(run->err, sink, sizeof sink) > 0) {
    }
    close(run->err);
    int status = 0;
    rusage usage{};
    if (wait4(run->pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void row(const std::string& figure, const std::string& value, const std::string& goal) {
    std::printf("row\t%s\t%s\t%s\n", figure.c_str(), value.c_str(), goal.c_str());
    std::fflush(stdout);
}

std::string fixed(std::optional<double> v, const char* format) {
    if (!v) return "failed";
    char text[64];
    std::snprintf(text, sizeof text, format, *v);
    return text;
}

std::optional<double> medianOf(int runs, const std::function<std::optional<double>()>& one) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        if (auto v = one()) values.push_back(*v);
    if (values.empty()) return std::nullopt;
    return median(values);
}

}  // namespace

int main(int argc, char** argv) {
    const auto here = std::filesystem::canonical("/proc/self/exe").parent_path();
    gProgram = argc > 1 ? argv[1] : (here / "vardemont").string();
    if (!std::filesystem::exists(gProgram)) {
        std::fprintf(stderr, "bench_start_and_memory: no program at %s\n", gProgram.c_str());
        return 1;
    }
    const int runs = std::getenv("VD_BENCH_RUNS") ? std::max(1, std::atoi(std::getenv("VD_BENCH_RUNS"))) : 7;
    char dir[] = "/tmp/vd-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    gStoreDir = dir;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);

    for (const char* mode : {"headless", "offscreen"}) {
        auto t = medianOf(runs, [&] { return coldStart(mode); });
        row(std::string("cold start to the main menu, ") + mode + " (median of " + std::to_string(runs) + ")",
            t ? fixed(*t * 1000, "%.0f ms") : "failed", std::string(mode) == "headless" ? "<= 300 ms" : "<= 400 ms");
    }
    // Memory of a run is the same run after run: three are plenty for a median.
    const int memoryRuns = std::min(runs, 3);
    auto h400 = medianOf(memoryRuns, [] { return peakMegabytes("headless", 400); });
    auto h4000 = medianOf(memoryRuns, [] { return peakMegabytes("headless", 4000); });
    auto o400 = medianOf(memoryRuns, [] { return peakMegabytes("offscreen", 400); });
    row("peak resident memory, headless, 400 frames", fixed(h400, "%.0f MB"), "<= 80 MB");
    row("peak resident memory, headless, 4000 frames", fixed(h4000, "%.0f MB"), "<= 80 MB");
    // Offscreen after 4000 frames, and the ratio, come from one run in bench_frame_cost.
    row("peak resident memory, offscreen, 400 frames", fixed(o400, "%.0f MB"), "-");
    std::filesystem::remove_all(gStoreDir);
    return 0;
}
