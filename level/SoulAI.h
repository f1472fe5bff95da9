#pragma once
// One soul object: circling the core, carried above an enemy unit, or dropped
// where its carrier died, rising until it returns to the core or is picked up.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"

namespace game {

class IBaseControl;
class UnitBase;
class Watcher;

class SoulAI : public engine::Component {
public:
    static constexpr const char* MOVE = "move";
    static constexpr const char* STAY = "stay";

    engine::Vector3 FollowHeight;
    engine::Ref<engine::GameObject> Bulb;
    engine::Ref<engine::GameObject> Portal;
    engine::Ref<engine::GameObject> Explosion;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::BoxCollider> BoxCollider;
    engine::Ref<Watcher> watcher;
    engine::Ref<engine::Transform> unitTransform;
    engine::Sequence ascendTweener;
    float dropTime = 1;

    void TakeSoul(UnitBase* unit);
    void DropSoul();
    void DieStart(IBaseControl* base);
    void DieSoul();
    // For the template's animation events.
    void EnebleCollider();
    void UnitsUpdated(Watcher* zone);

    UnitBase* Carrier() const { return carrier_.get(); }

    void Awake() override;
    // After the units have moved this frame.
    void LateUpdate() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("FollowHeight", FollowHeight);
        v("Bulb", Bulb);
        v("Portal", Portal);
        v("Explosion", Explosion);
        v("animator", animator);
        v("BoxCollider", BoxCollider);
        v("watcher", watcher);
        v("dropTime", dropTime);
    }

private:
    void Release();

    engine::Ref<UnitBase> carrier_;
    bool subscribed_ = false;
};

} // namespace game
