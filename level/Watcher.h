#pragma once
// A trigger zone that keeps the enemy units inside it, in order of entry, and
// reports every change of that list. The core zone, the exit zone and each
// dropped soul's pick-up zone are watchers.
#include <vector>

#include "battle/IBaseControl.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "engine/util/Event.h"

namespace engine {
class Transform;
}

namespace game {

class Watcher : public engine::Component {
public:
    using UpdatedHandler = engine::Delegate<void(Watcher* watcher)>;

    engine::Ref<engine::Collider> MyCollider;
    std::vector<engine::Ref<IBaseControl>> units;

    // Spread points; nothing in the battle asks for them.
    engine::Ref<engine::Transform> BackPointObj;
    engine::Ref<engine::Transform> CenterPointObj;
    engine::Ref<engine::Transform> FrontPointObj;
    float BackPointSpreadRadius = 0;
    float CenterPointSpreadRadius = 0;
    float FrontSpreadRadius = 0;
    // Never filled.
    std::vector<engine::Ref<IBaseControl>> units0Side;
    std::vector<engine::Ref<IBaseControl>> units1Side;

    void AddUnitsUpdated(UpdatedHandler h) { UnitsUpdated.Add(std::move(h)); }
    void RemoveUnitsUpdated(const UpdatedHandler& h) { UnitsUpdated.Remove(h); }

    engine::Vector3 BackPoint() const;
    engine::Vector3 CenterPoint() const;
    engine::Vector3 FrontPoint() const;
    std::vector<engine::Ref<IBaseControl>> GetunitsInArea() const { return units0Side; }
    std::vector<engine::Ref<IBaseControl>> GetEnemies() const { return units0Side; }
    std::vector<engine::Ref<IBaseControl>> GetAllies() const { return units1Side; }
    bool IsInside(const engine::Vector3& point) const;
    // The units inside now, listed or not: `units` is emptied by its readers.
    std::vector<engine::Ref<IBaseControl>> UnitsInside() const;

    void OnTargetDieEvent(IBaseControl* unit);

    void Awake() override;
    // A switched-off collider loses its contacts without exits; the list must not keep them.
    void FixedUpdate() override { CheckCollider(); }
    void LateUpdate() override { CheckCollider(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class V> void Fields(V& v) {
        v("MyCollider", MyCollider);
        v("BackPointObj", BackPointObj);
        v("CenterPointObj", CenterPointObj);
        v("FrontPointObj", FrontPointObj);
        v("BackPointSpreadRadius", BackPointSpreadRadius);
        v("CenterPointSpreadRadius", CenterPointSpreadRadius);
        v("FrontSpreadRadius", FrontSpreadRadius);
    }

private:
    void CheckCollider();
    void Leave(IBaseControl* unit);
    void Forget();
    bool Hooked(const IBaseControl* unit) const;

    engine::Event<Watcher*> UnitsUpdated;
    // Every battle object whose death start is hooked, listed or not.
    std::vector<engine::Ref<IBaseControl>> hooked_;
    bool colliderOn_ = false;
};

} // namespace game
