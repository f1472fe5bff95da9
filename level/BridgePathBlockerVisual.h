#pragma once
// Bridge views that move a part: a door that rises and sinks (BridgePathBlockerVisual)
// and a platform that slides sideways with its engines firing (MoveBrige).
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/IBrige.h"

namespace game {

class BridgePathBlockerVisual : public engine::Component, public IBrige {
public:
    engine::Ref<engine::GameObject> door;
    // Shown on closing; nothing hides it again.
    engine::Ref<engine::GameObject> DoorFull;
    float timeToAnimate = 0.5f;

    void Block() override;
    void UnBlock() override;

    template <class V> void Fields(V& v) {
        v("door", door);
        v("DoorFull", DoorFull);
        v("timeToAnimate", timeToAnimate);
    }
};

class MoveBrige : public engine::Component, public IBrige {
public:
    engine::Ref<engine::GameObject> movePlatform;
    engine::Ref<engine::GameObject> engineIn, engineOut;
    static constexpr float timeToAnimation = 2.0f;

    void Block() override;
    void UnBlock() override;

    template <class V> void Fields(V& v) {
        v("movePlatform", movePlatform);
        v("engineIn", engineIn);
        v("engineOut", engineOut);
    }
};

} // namespace game
