// The game program's command line; kept stable because tests and reviews script it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime {

struct LaunchOptions {
    enum class Mode { Window, Headless, Offscreen };
    struct Tap {
        float x = 0, y = 0;  // design-space point
        long frame = 0;
    };
    struct Shot {
        long frame = 0;
        std::string file;
    };
    struct Resize {
        int width = 0, height = 0;  // window pixels
        long frame = 0;
    };

    Mode mode = Mode::Window;
    std::optional<long> frames;       // stop after this many frames
    std::optional<double> step;       // fixed seconds per frame instead of real time
    std::optional<std::string> screenshot;  // last frame as PNG
    std::optional<std::uint64_t> seed;
    std::optional<std::string> storeDir;
    std::optional<std::string> logFile;
    std::vector<Tap> taps;
    std::vector<Shot> shots;
    std::vector<Resize> resizes;
    // Autoplay: this many battles played by a bot (through the touch path) on a fresh profile.
    std::optional<long> autoplay;
    std::optional<long> level;       // the battles' level
    std::optional<std::string> side; // the profile's side, as the user spelt it
    std::optional<double> botSkill;  // the bot's chance of its best move, 0 to 1
    bool help = false;

    // Parses argv; on a bad argument answers none and puts the reason in `error`.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

}  // namespace runtime
