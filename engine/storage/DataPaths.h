#pragma once
// Where the player's data lives: the folder given with --data-dir, else
// $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
#include <filesystem>
#include <string>

namespace engine {

inline constexpr const char* kGameDataFolder = "tdgame";

// `dataDir` is the --data-dir value ("" when not given). Raises StorageError
// when no home folder can be found.
std::filesystem::path DataDirectory(const std::string& dataDir, const std::string& gameFolder = kGameDataFolder);
// The settings file inside DataDirectory.
std::filesystem::path SettingsFile(const std::string& dataDir);

} // namespace engine
