#pragma once
// Where a program finds the game's content: beside its executable, so that a
// build folder or an installed copy can be moved as a whole.
//   <exe dir>/content                       a build (the build folder links the source tree's)
//   <exe dir>/../share/games/tdgame/content an install under a prefix (bin or games beside share)
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path ExecutableDirectory();

// The places looked at, in order, for an executable in `exeDir`.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& exeDir);

// A folder that holds content: it has a scenes/ folder.
bool IsContentFolder(const std::filesystem::path& dir);

// The first candidate that holds content.
std::optional<std::filesystem::path> FindContentBeside(const std::filesystem::path& exeDir);

// The content folder for a program: `given` (a --content value) when not empty, else one found beside
// the executable. Empty, with `error` set to one line, when there is none.
std::optional<std::filesystem::path> LocateContent(const std::string& given, const std::filesystem::path& exeDir,
                                                   std::string& error);

} // namespace engine
