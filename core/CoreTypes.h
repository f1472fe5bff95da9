#pragma once

namespace game {

// Registers the content types of the core services, stores and design data. Called by the composition root.
void RegisterCoreTypes();

} // namespace game
