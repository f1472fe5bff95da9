#pragma once
// Points every reader of content at one folder: scenes, templates and assets,
// the services configuration, texts, UI sprites and sounds.
#include <filesystem>

namespace app {

void UseContentFolder(const std::filesystem::path& root);

} // namespace app
