/*
 * Works out the content folder from a path the user gave or from the executable's own place.
 * LocateContent is the entry point: a given path is used or refused, never replaced by a found
 * one, and only without one are the candidates tried in order. File system errors are taken as
 * error codes, so a failed query counts as no match.
 */
#include "engine/content/ContentLocation.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

fs::path ExecutableDirectory() {
    std::error_code ec;
    // Linux keeps a link to the running program here; where it cannot be read, the empty result
    // leads to no candidates.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::vector<fs::path> ContentCandidates(const fs::path& exeDir) {
    if (exeDir.empty()) return {};
    // For /opt/td/bin this gives /opt/td/bin/content, then /opt/td/share/games/tdgame/content.
    return {exeDir / "content", exeDir.parent_path() / "share" / "games" / "tdgame" / "content"};
}

bool IsContentFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

std::optional<fs::path> FindContentBeside(const fs::path& exeDir) {
    for (const fs::path& dir : ContentCandidates(exeDir)) {
        if (!IsContentFolder(dir)) continue;
        std::error_code ec;
        fs::path canonical = fs::canonical(dir, ec);
        // A folder that was found but cannot be resolved is still used, under its unresolved path.
        return ec ? dir : canonical;
    }
    return std::nullopt;
}

std::optional<fs::path> LocateContent(const std::string& given, const fs::path& exeDir, std::string& error) {
    if (!given.empty()) {
        std::error_code ec;
        if (!fs::is_directory(given, ec)) {
            error = "the content folder '" + given + "' does not exist";
            return std::nullopt;
        }
        if (!IsContentFolder(given)) {
            error = "'" + given + "' is not a content folder (it has no scenes/ folder)";
            return std::nullopt;
        }
        fs::path canonical = fs::canonical(given, ec);
        return ec ? fs::path(given) : canonical;
    }
    if (auto found = FindContentBeside(exeDir)) return found;
    std::string looked;
    for (const fs::path& dir : ContentCandidates(exeDir)) looked += (looked.empty() ? "" : ", ") + dir.string();
    error = "no content folder found (looked in " + (looked.empty() ? std::string("nowhere") : looked) +
            "); give one with --content DIR";
    return std::nullopt;
}

} // namespace engine
