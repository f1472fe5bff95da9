/*
 * Recolours a card's tower model by editing the first mesh's material and giving it to the other
 * meshes. Without a first mesh or a material both setters stop early, though an overriding colour
 * is still remembered.
 */
#include "level/VisualTowerForButtons.h"

namespace game {

engine::MeshRenderer* VisualTowerForButtons::FirstMesh() const {
    return meshes.empty() ? nullptr : meshes.front().get();
}

void VisualTowerForButtons::ShareMaterial() {
    if (!mat) return;
    for (const auto& m : meshes)
        if (engine::MeshRenderer* r = m.get()) r->SetSharedMaterial(mat);
}

void VisualTowerForButtons::SetEmmisionColor(const engine::Color& c, bool overrideColor) {
    if (overrideColor) emissionColor = c;
    engine::MeshRenderer* first = FirstMesh();
    if (!first) return;
    mat = first->material();
    if (!mat) return;
    mat->SetColor(EmissionColorProperty, c);
    mat->EnableKeyword(EmissionKeyword);
    ShareMaterial();
}

void VisualTowerForButtons::SetEnabled(bool enable) {
    engine::MeshRenderer* first = FirstMesh();
    if (!first) return;
    mat = first->material();
    if (!mat) return;
    mat->SetColor(enable ? engine::Color(1, 1, 1, 1) : engine::Color(0.2f, 0.2f, 0.2f, 1));
    ShareMaterial();
    // With false the remembered colour survives the black one, so the next SetEnabled(true) can
    // restore it.
    SetEmmisionColor(enable ? emissionColor : engine::Color(0, 0, 0, 0), false);
}

} // namespace game
