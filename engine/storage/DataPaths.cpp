/*
 * Picks the data folder from the first source that gives one and names the settings file inside
 * it. It only builds paths: no folder is created or checked for existence.
 */
#include "engine/storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Holds the text that pw points into, so it must live until pw_dir is copied into the result.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    // An empty result means no home was found, which DataDirectory turns into a StorageError.
    return {};
}

} // namespace

std::filesystem::path DataDirectory(const std::string& dataDir, const std::string& gameFolder) {
    if (!dataDir.empty()) return std::filesystem::path(dataDir);
    // The base-directory rules ignore a relative $XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / gameFolder;
    std::string home = HomeDirectory();
    if (home.empty()) throw StorageError("no home folder to keep the settings in; give one with --data-dir");
    return std::filesystem::path(home) / ".local" / "share" / gameFolder;
}

std::filesystem::path SettingsFile(const std::string& dataDir) {
    return DataDirectory(dataDir) / "settings.sqlite3";
}

} // namespace engine
