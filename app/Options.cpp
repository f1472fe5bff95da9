/*
 * Turns the argument list into options or a one-line error, and supplies the usage, help and
 * version texts. A first pass looks only for a help flag. The second goes from left to right,
 * splits off a value given with '=' and matches the name in one chain of branches, stopping at the
 * first error. A flag given twice overwrites its earlier value.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#ifndef TD_VERSION
// Used when the build does not define a version.
#define TD_VERSION "0.0.0"
#endif

namespace app {
namespace {
// Accepts a string only if all of it is one decimal number, and leaves out untouched otherwise:
// '12' passes, while '12x' and a number too large for the type do not. A minus sign is accepted,
// so callers test the range.
bool ToInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The end pointer stops at the first character that is not part of the number, which also
    // catches text without any digits.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads 'inf' and 'nan' as numbers without an error. NaN would also slip through the
    // callers' range tests, as every comparison with it is false.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }
} // namespace

std::string UsageLine() {
    return "usage: tdgame [--headless] [--scene NAME] [--frames N] [--seconds S] [--speed X] [--fixed-dt] "
           "[--screenshot FILE] [--data-dir DIR] [--content DIR] [--seed N] [--developer] [--verbose] "
           "[--version] [--help]";
}

std::string HelpText() {
    return UsageLine() + "\n"
           "  --headless         run without a window (also when no display exists)\n"
           "  --scene NAME       start at scene NAME instead of the loader scene\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of frame time: 60 fixed frames a second headless or\n"
           "                     with --fixed-dt (whatever the game speed), real time in a window\n"
           "  --speed X          start with game speed X (0 to 100)\n"
           "  --fixed-dt         step every frame by exactly 1/60 s (reproducible runs)\n"
           "  --screenshot FILE  render the last frame to FILE (PNG)\n"
           "  --data-dir DIR     keep the saves (settings.sqlite3) in DIR; by default in\n"
           "                     $XDG_DATA_HOME/tdgame, else ~/.local/share/tdgame\n"
           "  --content DIR      read the game's content from DIR; by default the content beside the\n"
           "                     executable (a build's content/, or an install's share/games/tdgame/content)\n"
           "  --seed N           seed the random generator\n"
           "  --developer        allow the developer tools (they change the stored progress)\n"
           "  --verbose          show the log's info lines too\n"
           "  --version          print the version\n"
           "  --help             print this help\n"
           "Values go as '--name value' or '--name=value'. Escape or closing the window quits.\n";
}

std::string VersionText() { return std::string("tdgame ") + TD_VERSION + "\n"; }

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    // Looks at every argument, even one in the place of a value: '--scene -h' asks for help.
    for (const std::string& a : args)
        if (IsHelp(a)) {
            o.help = true;
            return ParseResult{o, {}};
        }
    auto fail = [](const std::string& msg) { return ParseResult{std::nullopt, msg}; };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, and at the first '=', so '--scene=a=b' gives the
        // value 'a=b'.
        if (a.rfind("--", 0) == 0) {
            if (size_t eq = a.find('='); eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
            }
        } else if (a.empty() || a[0] != '-') {
            return fail("unexpected argument '" + a + "'");
        }
        // Takes the value after '=' or else the next argument, moving i past it so that the loop
        // does not read it as a flag. A leading dash does not stop it: '--seed -5' gets as far as
        // the range test, which refuses it.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // A switch refuses a value, even a plausible one such as '--headless=1', and then leaves
        // its target as it was.
        auto flagOnly = [&](bool& target) {
            if (inlineValue) return false;
            target = true;
            return true;
        };
        std::string v;
        if (a == "--headless") {
            if (!flagOnly(o.headless)) return fail("--headless takes no value");
        } else if (a == "--fixed-dt") {
            if (!flagOnly(o.fixedDt)) return fail("--fixed-dt takes no value");
        } else if (a == "--developer") {
            if (!flagOnly(o.developer)) return fail("--developer takes no value");
        } else if (a == "--verbose") {
            if (!flagOnly(o.verbose)) return fail("--verbose takes no value");
        } else if (a == "--version") {
            if (!flagOnly(o.version)) return fail("--version takes no value");
        } else if (a == "--scene") {
            // '--scene=' does supply a value, but an empty one, hence the second test.
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--frames") {
            int64_t n;
            // 0 is valid: the frame loop then ends before its first step.
            if (!value(v) || !ToInt(v, n) || n < 0) return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ToDouble(v, s) || s < 0) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--speed") {
            double s;
            // Tested before the narrowing to float, so the bounds apply to the number as typed.
            if (!value(v) || !ToDouble(v, s) || s < 0 || s > kMaxSpeed)
                return fail("--speed needs a speed from 0 to 100");
            o.speed = static_cast<float>(s);
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v) || v.empty()) return fail("--content needs a folder");
            o.contentDir = v;
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v) || !ToInt(v, n) || n < 0) return fail("--seed needs a whole number");
            // Read as a signed number, so the largest seed is 2^63 - 1; with negatives refused
            // above, the cast cannot wrap.
            o.seed = static_cast<uint64_t>(n);
        } else {
            return fail("unknown flag '" + a + "'");
        }
    }
    return ParseResult{o, {}};
}

} // namespace app
