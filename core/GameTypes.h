#pragma once

namespace game {

// Registers every component, data asset and record type of the game with the content
// registry. Call once at start-up, after engine::RegisterEngineTypes().
void RegisterGameTypes();

} // namespace game
