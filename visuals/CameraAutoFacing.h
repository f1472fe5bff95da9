#pragma once
// Turns its object towards the main camera every frame.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

class CameraAutoFacing : public engine::Component {
public:
    engine::Ref<engine::Transform> cam;

    void Awake() override;
    void Update() override;

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
