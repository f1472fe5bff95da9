#pragma once

namespace game {

// The composition root of the content types: registers every folder's types, lower
// layers first. Call once at start-up, after engine::RegisterEngineTypes().
void RegisterGameTypes();

} // namespace game
