#pragma once
#include <string>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

// Reads and parses a JSON file. A missing file sets *missing (when given) and adds no problem,
// so the caller can say what was missing; any other failure adds one problem naming the file.
bool ReadJsonFile(const std::string& file, Json& out, std::vector<std::string>& problems, bool* missing = nullptr);

// Scene names, template paths ("Models/hpBar") and asset names become file paths under the
// content folder, so only plain names are taken: letters, digits, ' ', '_', '-', '.' and '(' ')',
// not starting with '.', and '/' between the parts of a template path.
bool IsContentName(const std::string& name, bool allowSlashes = false);

} // namespace engine
