/*
 * Turns the argument list into an AutoplayOptions, or into a message about the first argument that
 * is wrong. The parser walks the list once, takes the following argument as the value where an
 * option needs one, and passes numbers through range-checking helpers. Rules that involve two
 * options are checked after the walk. One table of mode names serves both reading a mode and
 * printing it, so the two spellings cannot drift apart.
 */
#include "tools/tdautoplay/AutoplayOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace autoplay {

namespace {

struct ModeEntry {
    const char* name;
    game::MissionType mode;
};
constexpr ModeEntry kModes[] = {{"normal", game::MissionType::NORMAL},
                                {"hard", game::MissionType::HARD},
                                {"challenge", game::MissionType::CHALIENGE},
                                {"endless", game::MissionType::INFINITY_MODE}};

// Accepts text only if strtol consumes it to the end: "12x" stops at the x and is refused. Empty
// text is turned away first, since strtol would report it as 0. `out` changes only on success.
bool ParseLong(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an old value would make a good
    // number look bad.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // A number too large for a float comes back as infinity, which isfinite refuses along with
    // "nan" and "inf", so errno is not needed here.
    if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

} // namespace

const char* ModeName(game::MissionType mode) {
    for (const ModeEntry& m : kModes)
        if (m.mode == mode) return m.name;
    return "?";
}

std::string AutoplayUsage() {
    return "usage: tdautoplay [--mission N | --campaign] [--mode normal|hard|challenge|endless] [--repeat N]\n"
           "                  [--memory-every N] [--limit SECONDS] [--fast] [--report-flushes]\n"
           "                  [--data-dir DIR] [--content DIR] [--seed N] [--verbose]\n";
}

AutoplayParse ParseAutoplayOptions(const std::vector<std::string>& args) {
    AutoplayOptions o;
    auto fail = [](std::string why) { return AutoplayParse{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--mission" || a == "--mode" || a == "--repeat" || a == "--memory-every" ||
                                a == "--limit" || a == "--data-dir" || a == "--content" || a == "--seed";
        // This must come before the ++i below, which would otherwise read past the last argument.
        if (takesValue && i + 1 >= args.size()) return fail(a + " needs a value");
        // The value is taken as it stands, even if it looks like an option: "--data-dir --fast"
        // names a folder "--fast" and does not set the fast flag.
        const std::string value = takesValue ? args[++i] : std::string();
        long n = 0;
        if (a == "--mission") {
            if (!ParseLong(value, 1, 1000, n)) return fail("--mission takes a mission number from 1, not '" + value + "'");
            o.mission = static_cast<int>(n);
        } else if (a == "--mode") {
            bool found = false;
            for (const ModeEntry& m : kModes)
                if (value == m.name) {
                    o.mode = m.mode;
                    found = true;
                }
            if (!found) return fail("--mode takes normal, hard, challenge or endless, not '" + value + "'");
        } else if (a == "--repeat") {
            if (!ParseLong(value, 1, 1000000, n)) return fail("--repeat takes a count from 1, not '" + value + "'");
            o.repeat = static_cast<int>(n);
        } else if (a == "--memory-every") {
            if (!ParseLong(value, 0, 1000000, n)) return fail("--memory-every takes a count from 0, not '" + value + "'");
            o.memoryEvery = static_cast<int>(n);
        } else if (a == "--limit") {
            if (!ParseSeconds(value, o.limitSeconds)) return fail("--limit takes game seconds above 0, not '" + value + "'");
        } else if (a == "--seed") {
            // The upper limit is 2^32 - 1, so the cast to uint32_t loses nothing.
            if (!ParseLong(value, 0, 4294967295L, n)) return fail("--seed takes a number from 0, not '" + value + "'");
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--data-dir") {
            o.dataDir = value;
        } else if (a == "--content") {
            o.contentDir = value;
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--report-flushes") {
            o.reportFlushes = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    // Checked after the loop so that the order of --campaign and --mode does not matter.
    if (o.campaign && o.mode == game::MissionType::INFINITY_MODE)
        return fail("--campaign plays the missions; the endless mode is played on its own");
    return AutoplayParse{o, {}};
}

} // namespace autoplay
