#pragma once

namespace engine {

// Registers the platform layer's own content types, each folder's in turn (objects, physics,
// render, audio, navigation, UI). Called once at start-up by the game, the tools and the test
// fixture; calling it again does nothing.
void RegisterEngineTypes();

} // namespace engine
