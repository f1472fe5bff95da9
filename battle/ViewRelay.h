#pragma once
// A ring: a child trigger capsule (radius r, height 4 r, along the ring's local
// Z axis) that relays its trigger contacts. Guns see their range through rings,
// the AI its view.
#include "engine/object/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/util/Event.h"

namespace game {

class ViewRelay : public engine::Component {
public:
    engine::Event<engine::Collider*> OnTriggerEnterRelayed;
    engine::Event<engine::Collider*> OnTriggerExitRelayed;

    engine::CapsuleCollider* ColliderOfView() const { return colliderOfView_.get(); }
    // The capsule's radius; 0 while there is none.
    virtual float Range() const;
    // Makes the capsule on first use.
    virtual void SetRange(float r);

    void OnTriggerEnter(engine::Collider& other) override { OnTriggerEnterRelayed.Raise(&other); }
    void OnTriggerExit(engine::Collider& other) override { OnTriggerExitRelayed.Raise(&other); }

    template <class V> void Fields(V& v) { v("ColliderOfView", colliderOfView_); }

private:
    engine::Ref<engine::CapsuleCollider> colliderOfView_;
};

} // namespace game
