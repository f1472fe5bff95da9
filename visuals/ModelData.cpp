/*
 * Refills the renderer list from scratch, so running it twice leaves no duplicates.
 */
#include "visuals/ModelData.h"

#include "engine/object/GameObject.h"

namespace game {

void ModelData::GetMeshrenderers() {
    Renderers.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) Renderers.emplace_back(r);
}

} // namespace game
