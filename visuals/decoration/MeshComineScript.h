/*
 * Declares the component whose Awake does the merging; the targets, materials and source root it
 * works from are set through Fields.
 */
#pragma once
// Merges the level's static meshes when the scene starts: walls, ground, and
// ground drawn without matrices, each into its own combined renderer.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class MeshComineScript : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> WallsCombinedMeshFilter;
    engine::Ref<engine::MeshRenderer> GroundCombinedMeshFilter;
    engine::Ref<engine::MeshRenderer> GroundNonCombinedMeshFilter;
    // Renderers are matched to these three by pointer, so they must be the very material objects
    // the renderers share; an equal copy would not match.
    std::shared_ptr<engine::Material> Wallsmaterial;
    std::shared_ptr<engine::Material> GroundMaterial;
    std::shared_ptr<engine::Material> GroundNonMat;
    engine::Ref<engine::GameObject> Enviroment;
    // Refilled by Awake and therefore left out of Fields.
    std::vector<engine::Ref<engine::MeshRenderer>> AllMeshRenders;
    // Off by default: unless content turns it on, Awake returns at once and the separate meshes
    // stay.
    bool ShouldCombine = false;

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("WallsCombinedMeshFilter", WallsCombinedMeshFilter);
        v("GroundCombinedMeshFilter", GroundCombinedMeshFilter);
        v("GroundNonCombinedMeshFilter", GroundNonCombinedMeshFilter);
        v("Wallsmaterial", Wallsmaterial);
        v("GroundMaterial", GroundMaterial);
        v("GroundNonMat", GroundNonMat);
        v("Enviroment", Enviroment);
        v("ShouldCombine", ShouldCombine);
    }
};

} // namespace game
