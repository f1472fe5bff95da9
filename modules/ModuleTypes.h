#pragma once

namespace game {

// Registers the content types of tower prototypes and module assets. Called by the composition root.
void RegisterModuleTypes();

} // namespace game
