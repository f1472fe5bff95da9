#pragma once
// Command-line flags of tdgame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string scene;          // empty: the start scene
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    float speed = 1.0f;
    bool fixedDt = false;
    std::string screenshot;
    std::string dataDir;
    std::optional<uint64_t> seed;
    bool developer = false;     // allow the developer tools outside development builds
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error; // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageLine();
std::string HelpText();

} // namespace app
