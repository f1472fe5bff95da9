#pragma once

namespace game {

// Registers the content types of unit and tower views, effects and decoration. Called by the composition root.
void RegisterVisualTypes();

} // namespace game
