#pragma once

namespace engine {

// Render assets (textures, materials, models, animator controllers) and visual components.
void RegisterRenderTypes();

} // namespace engine
