/*
 * Adds text components to their render system's texts list when enabled and removes them when
 * disabled.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void TextMesh::OnEnable() { RenderSystem::Of(*this).texts.Add(this); }

void TextMesh::OnDisable() { RenderSystem::Of(*this).texts.Remove(this); }

} // namespace engine
