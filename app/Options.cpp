#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {
bool ToInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}
} // namespace

std::string UsageLine() {
    return "usage: tdgame [--headless] [--scene NAME] [--frames N] [--seconds S] [--speed X] [--fixed-dt] "
           "[--screenshot FILE] [--data-dir DIR] [--seed N] [--developer] [--help]";
}

std::string HelpText() {
    return UsageLine() + "\n"
           "  --headless         run without a window (also when no display exists)\n"
           "  --scene NAME       start at scene NAME instead of the loader scene\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of real time\n"
           "  --speed X          start with game speed X\n"
           "  --fixed-dt         step every frame by exactly 1/60 s (reproducible runs)\n"
           "  --screenshot FILE  render the last frame to FILE (PNG)\n"
           "  --data-dir DIR     keep the stored settings in DIR\n"
           "  --seed N           seed the random generator\n"
           "  --developer        allow the developer tools (they change the stored progress)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](const std::string& msg) { return ParseResult{std::nullopt, msg}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--fixed-dt") o.fixedDt = true;
        else if (a == "--developer") o.developer = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--frames") {
            int64_t n;
            if (!value(v) || !ToInt(v, n) || n < 0) return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ToDouble(v, s) || s < 0) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--speed") {
            double s;
            if (!value(v) || !ToDouble(v, s) || s < 0) return fail("--speed needs a speed of 0 or more");
            o.speed = static_cast<float>(s);
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v) || !ToInt(v, n) || n < 0) return fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    return ParseResult{o, {}};
}

} // namespace app
