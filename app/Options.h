#pragma once
// Command-line flags of tdgame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The fastest game speed a flag may ask for: beyond it a frame's steps stop meaning anything.
inline constexpr double kMaxSpeed = 100.0;

struct Options {
    bool headless = false;
    std::string scene;          // empty: the start scene
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    float speed = 1.0f;
    bool fixedDt = false;
    std::string screenshot;
    std::string dataDir;
    std::string contentDir;     // empty: the content beside the executable
    std::optional<uint64_t> seed;
    bool developer = false;     // allow the developer tools outside development builds
    bool verbose = false;       // show the info lines of the log
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error; // set when options is empty
};

// Takes "--name value" and "--name=value". --help anywhere wins over everything else, bad flags included.
ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageLine();
std::string HelpText();
std::string VersionText();

} // namespace app
