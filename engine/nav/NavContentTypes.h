#pragma once

namespace engine {

// Navigation sources, scene settings, agents, obstacles and links.
void RegisterNavTypes();

} // namespace engine
