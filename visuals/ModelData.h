#pragma once
// One tower model: the part that turns, the point shots leave from, and the
// renderers that dissolve and take the element colour.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class ModelData : public engine::Component {
public:
    engine::Ref<engine::Transform> MoveTower;
    engine::Ref<engine::Transform> AttackPoint;
    std::vector<engine::Ref<engine::MeshRenderer>> Renderers;

    // Editor tool: fills Renderers with every mesh renderer below the model.
    void GetMeshrenderers();

    template <class V> void Fields(V& v) {
        v("MoveTower", MoveTower);
        v("AttackPoint", AttackPoint);
        v("Renderers", Renderers);
    }
};

} // namespace game
