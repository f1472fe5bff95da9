#pragma once
// The command line of tdautoplay: which battles to play, in which mode, over
// which stored settings, and how much to print.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEnums.h"

namespace autoplay {

struct AutoplayOptions {
    // 1-based campaign mission; ignored for the endless mode.
    int mission = 1;
    game::MissionType mode = game::MissionType::NORMAL;
    // Plays every mission of the pack in order, as far as the campaign's locks allow.
    bool campaign = false;
    // How many battles (or pack runs with --campaign) to play one after another in this process.
    int repeat = 1;
    // Resident memory is printed after every this many battles; 0 never.
    int memoryEvery = 0;
    // Game seconds a battle may last before it counts as unfinished.
    float limitSeconds = 1800;
    // Taps the battle screen's double-speed button at the start of every battle.
    bool fast = false;
    // Prints one line before and one after every flush of the stored settings.
    bool reportFlushes = false;
    std::string dataDir;
    std::string contentDir;
    std::optional<uint32_t> seed;
    bool verbose = false;
    bool help = false;
};

struct AutoplayParse {
    std::optional<AutoplayOptions> options;
    std::string error; // set when options is empty
};

AutoplayParse ParseAutoplayOptions(const std::vector<std::string>& args);
std::string AutoplayUsage();
const char* ModeName(game::MissionType mode);

} // namespace autoplay
