#pragma once
// A trigger zone that keeps the battle objects of one side that are inside it,
// in order of entry, and announces each entry and each leaving (exit or death).
// The abilities and the burning pools read `units` directly.
#include <vector>

#include "battle/IBaseControl.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "engine/util/Event.h"

namespace game {

class IBaseInfo;

class SimpleWatcher : public engine::Component {
public:
    using PassedHandler = engine::Delegate<void(IBaseControl* unit, bool entered)>;

    engine::Ref<engine::Collider> MyCollider;
    // The side whose battle objects are tracked.
    int Side = 0;
    // May hold emptied handles of objects destroyed while inside; readers skip them.
    std::vector<engine::Ref<IBaseControl>> units;

    void AddUnitPassed(PassedHandler h) { UnitPassed.Add(std::move(h)); }
    void RemoveUnitPassed(const PassedHandler& h) { UnitPassed.Remove(h); }
    // Forgets the tracked objects and their death subscriptions and drops every UnitPassed handler.
    void Clear();
    // Whether the object is listed now.
    bool Tracks(const IBaseControl* unit) const;

    void Awake() override;
    // A disabled collider loses its contacts without exits, so the list would go stale.
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class V> void Fields(V& v) { v("Side", Side); }

private:
    void OnDieStart(IBaseControl* unit);
    void Leave(IBaseControl* unit);
    void Forget();

    engine::Event<IBaseControl*, bool> UnitPassed;
    // Every object whose death start we hear, whatever its side; one entry per subscription.
    std::vector<engine::Ref<IBaseControl>> subscribed_;
};

} // namespace game
