/*
 * Lists a light with its render system for as long as it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Of(*this).lights.Add(this); }

void Light::OnDisable() { RenderSystem::Of(*this).lights.Remove(this); }

} // namespace engine
