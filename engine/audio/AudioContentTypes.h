#pragma once

namespace engine {

// The audio source component.
void RegisterAudioTypes();

} // namespace engine
