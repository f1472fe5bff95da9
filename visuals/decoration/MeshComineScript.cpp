/*
 * Gathers the renderers under the environment object, sorts them by material into three lists,
 * merges each list into its target and then switches the source objects off so that they are not
 * drawn a second time. It all happens once, in Awake.
 */
#include "visuals/decoration/MeshComineScript.h"

#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

void MeshComineScript::Awake() {
    if (!ShouldCombine || !Enviroment) return;
    AllMeshRenders.clear();
    for (engine::MeshRenderer* r : Enviroment->GetComponentsInChildren<engine::MeshRenderer>(false))
        AllMeshRenders.emplace_back(r);
    engine::Log::Error("AllMeshRenders Length ", AllMeshRenders.size());

    std::vector<engine::ShapeRenderer*> walls, ground, groundNon;
    for (auto& ref : AllMeshRenders) {
        engine::MeshRenderer* r = ref.get();
        const engine::Material* m = r->sharedMaterial().get();
        // A renderer without a material would otherwise match any material field left unset, since
        // both pointers are null.
        if (!m) continue;
        if (m == Wallsmaterial.get()) walls.push_back(r);
        if (m == GroundMaterial.get()) ground.push_back(r);
        if (m == GroundNonMat.get()) groundNon.push_back(r);
    }
    engine::Log::Error("Walls Count ", walls.size(), "  Ground Count  ", ground.size(), " GroundNon Count  ",
                       groundNon.size());

    // The shapes are taken before their objects go off.
    if (WallsCombinedMeshFilter) engine::CombineMeshes(*WallsCombinedMeshFilter, walls, true);
    if (GroundCombinedMeshFilter) engine::CombineMeshes(*GroundCombinedMeshFilter, ground, true);
    if (GroundNonCombinedMeshFilter) engine::CombineMeshes(*GroundNonCombinedMeshFilter, groundNon, false);
    for (auto* list : {&walls, &ground, &groundNon})
        for (engine::ShapeRenderer* r : *list) r->gameObject()->SetActive(false);
    // Comes after the loop that switches sources off, so this object ends up active even if it was
    // among them.
    gameObject()->SetActive(true);
}

} // namespace game
