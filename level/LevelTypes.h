#pragma once

namespace game {

// Registers the content types of level play. Called by the composition root.
void RegisterLevelTypes();

} // namespace game
