/*
 * Lists renderers with their engine's render system while enabled, and makes their own material
 * copies on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace engine {

std::shared_ptr<Material> Renderer::material() {
    if (hasInstanceMaterial()) return instance_;
    if (!sharedMaterial_) return nullptr;
    instance_ = Material::Instance(*sharedMaterial_);
    // Makes hasInstanceMaterial true, so later calls return this same copy.
    sharedMaterial_ = instance_;
    return instance_;
}

void Renderer::OnEnable() { RenderSystem::Of(*this).renderers.Add(this); }

void Renderer::OnDisable() { RenderSystem::Of(*this).renderers.Remove(this); }

} // namespace engine
