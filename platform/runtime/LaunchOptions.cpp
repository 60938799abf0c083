// Parsing of the game program's command line.
#include "runtime/LaunchOptions.h"

#include <cstdlib>
#include <sstream>

namespace runtime {

namespace {
// Turns the argument list into one options object, read from left to right. Each option either
// sets a field or takes the next argument as its value, which the number helpers here check as a
// whole before it is stored. The first bad argument ends parsing with a message in `error` and no
// options, so a caller never sees a half-filled result. A repeated single-valued option keeps its
// last value, while taps, shots and resizes add up in the order given. The help text is written by
// hand beside the parser.
bool toLong(const std::string& s, long& out) {
    // strtol reads nothing from an empty string and leaves `end` on the terminator, which the
    // check below would accept as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // Anything left after the digits refuses the text: "12" passes, "12a" stops at 'a'. `out` is
    // written only on success.
    if (*end != '\0') return false;
    out = v;
    return true;
}
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole text must be one number here too, so "0.5s" is refused. strtod also reads "nan",
    // which is why callers that need a range word their tests so that NaN fails them.
    if (*end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

// `error` is written only on the paths that answer none; after a success it holds whatever the
// caller put there. The list must not include the program's own name, since the first entry is
// already read as an option.
std::optional<LaunchOptions> LaunchOptions::parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` on to it, so the loop's own step then
        // passes over it. The next argument is taken whatever it looks like: "--log --help" names
        // a log file "--help" and does not ask for help.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still answers none.
            o.help = true;
        } else if (a == "--headless") {
            // Headless and offscreen share one field: when both are given, the later one wins.
            o.mode = Mode::Headless;
        } else if (a == "--offscreen") {
            o.mode = Mode::Offscreen;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!toLong(v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--step") {
            double s = 0;
            if (!value(v)) return std::nullopt;
            // Written as !(s > 0) so that NaN is refused as well, which s <= 0 would let through.
            // 0 is refused and exactly 1 is accepted.
            if (!toDouble(v, s) || !(s > 0) || s > 1) {
                error = "--step takes seconds per frame between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            o.step = s;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--seed") {
            long n = 0;
            if (!value(v)) return std::nullopt;
            // The sign is checked while the number is still signed; cast to unsigned first, -1
            // would become a huge seed.
            if (!toLong(v, n) || n < 0) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--store-dir") {
            if (!value(v)) return std::nullopt;
            o.storeDir = v;
        } else if (a == "--log") {
            if (!value(v)) return std::nullopt;
            o.logFile = v;
        } else if (a == "--tap") {
            if (!value(v)) return std::nullopt;
            // For "10,20@5" the comma is at 2 and the '@' at 5: X is the 2 characters before the
            // comma, Y the 5 - 2 - 1 = 2 characters from index 3, and the frame is the rest from
            // index 6.
            auto comma = v.find(','), at = v.find('@');
            Tap t;
            double x = 0, y = 0;
            // The position tests come first because the substr calls after them rely on both marks
            // being there in this order; || stops at the first failure.
            if (comma == std::string::npos || at == std::string::npos || at < comma ||
                !toDouble(v.substr(0, comma), x) || !toDouble(v.substr(comma + 1, at - comma - 1), y) ||
                !toLong(v.substr(at + 1), t.frame) || t.frame < 0) {
                error = "--tap takes X,Y@FRAME, not '" + v + "'";
                return std::nullopt;
            }
            t.x = static_cast<float>(x);
            t.y = static_cast<float>(y);
            o.taps.push_back(t);
        } else if (a == "--resize") {
            if (!value(v)) return std::nullopt;
            // Split like a tap: "800x600@3" has its 'x' at 3 and '@' at 7, giving 800, then 7 - 3
            // - 1 = 3 characters for 600, then frame 3.
            auto x = v.find('x'), at = v.find('@');
            Resize r;
            long w = 0, h = 0;
            // Both sides must lie in 1 to 16384, which also makes the narrowing to int below
            // lossless.
            if (x == std::string::npos || at == std::string::npos || at < x || !toLong(v.substr(0, x), w) ||
                !toLong(v.substr(x + 1, at - x - 1), h) || !toLong(v.substr(at + 1), r.frame) || w <= 0 || h <= 0 ||
                w > 16384 || h > 16384 || r.frame < 0) {
                error = "--resize takes WIDTHxHEIGHT@FRAME, not '" + v + "'";
                return std::nullopt;
            }
            r.width = static_cast<int>(w);
            r.height = static_cast<int>(h);
            o.resizes.push_back(r);
        } else if (a == "--autoplay" || a == "--level") {
            // Both options take a count from 1, so they share the check; `a` still tells them
            // apart for the message and for the field that is set.
            long n = 0;
            if (!value(v)) return std::nullopt;
            if (!toLong(v, n) || n < 1) {
                error = a + " takes a whole number from 1, not '" + v + "'";
                return std::nullopt;
            }
            (a == "--autoplay" ? o.autoplay : o.level) = n;
        } else if (a == "--side") {
            if (!value(v)) return std::nullopt;
            // Kept as typed: a side that does not exist is not noticed during parsing.
            o.side = v;
        } else if (a == "--bot-skill") {
            double p = 0;
            if (!value(v)) return std::nullopt;
            // Both ends are allowed, and the negated form refuses NaN, for which each comparison
            // is false.
            if (!toDouble(v, p) || !(p >= 0 && p <= 1)) {
                error = "--bot-skill takes a chance from 0 to 1, not '" + v + "'";
                return std::nullopt;
            }
            o.botSkill = p;
        } else if (a == "--shot") {
            if (!value(v)) return std::nullopt;
            // Only the first colon splits, so a file name may hold more of them: "12:a:b.png" is
            // frame 12 and file "a:b.png". An empty name, as in "12:", is refused.
            auto colon = v.find(':');
            Shot s;
            if (colon == std::string::npos || !toLong(v.substr(0, colon), s.frame) || s.frame < 0 ||
                colon + 1 >= v.size()) {
                error = "--shot takes FRAME:FILE, not '" + v + "'";
                return std::nullopt;
            }
            s.file = v.substr(colon + 1);
            o.shots.push_back(s);
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

// Nothing ties this text to parse(), so an option added or changed there has to be changed here by
// hand. The defaults named for the autoplay options are not set by parse() either: it leaves those
// fields empty when the option is absent.
std::string LaunchOptions::usage() {
    std::ostringstream s;
    s << "Usage: vardemont [options]\n"
         "Starts the game in a window.\n\n"
         "  --headless          run without a window and without GL\n"
         "  --offscreen         render with real GL through SDL's offscreen video driver (no display)\n"
         "  --frames N          stop after N frames\n"
         "  --step S            advance S seconds per frame instead of real time\n"
         "  --screenshot FILE   write the last frame as PNG (with --offscreen or a window)\n"
         "  --shot F:FILE       write frame F as PNG (repeatable)\n"
         "  --tap X,Y@F         tap the design-space point X,Y at frame F (repeatable)\n"
         "  --resize WxH@F      give the window W x H pixels at frame F (repeatable)\n"
         "  --seed N            seed the random streams\n"
         "  --store-dir DIR     keep the local stores in DIR instead of the user's data folder\n"
         "  --log FILE          write the debug and trace lines to FILE\n"
         "  --autoplay N        a bot plays N battles on a fresh profile and prints one JSON line\n"
         "                      per battle and a summary on standard output (exit 1 on a stall)\n"
         "  --level L           the autoplay's level (default 1)\n"
         "  --side S            the autoplay's side: human, ork or elf (default human)\n"
         "  --bot-skill P       the bot's chance of its best move, 0 to 1 (default 0.8)\n"
         "  --help              show this text\n";
    return s.str();
}

}  // namespace runtime
