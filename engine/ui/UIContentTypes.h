#pragma once

namespace engine {

// The UI widgets.
void RegisterUITypes();

} // namespace engine
