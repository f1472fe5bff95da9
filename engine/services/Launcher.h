#pragma once
// Starts another program with an argument vector, never through a shell, and
// does not wait for it to finish.
#include <string>
#include <vector>

namespace engine {

// argv[0] is looked up on PATH unless it holds a '/'. True when the program
// was started; otherwise `error` says why.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error = nullptr);

} // namespace engine
