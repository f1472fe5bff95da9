#pragma once

namespace game {

// Registers the content types of battle objects, their parts and stat records. Called by the composition root.
void RegisterBattleTypes();

} // namespace game
