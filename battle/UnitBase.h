#pragma once
// The battle object of every enemy unit. Units are pooled: each use starts with
// Init from the kind's stats, goes through the common spawn and ends by a kill
// or by leaving through the exit; then the unit goes back to the pool.
#include <vector>

#include "battle/Base.h"
#include "core/GameEnums.h"
#include "engine/object/Transform.h"

namespace game {

class DefaultUnitVisual;
class UnitStats;
class UnitTarget;

class UnitBase : public Base {
public:
    int EnergyCollect = 0;
    bool ReachedTheExit = false;
    bool Unspawned = false;
    std::vector<UnitStats*> childs;
    // Shared lane counter of the models: 0, 1, 2, 0, ...
    static int visualOffsetCount;
    float delta = 0.45f;
    engine::Ref<engine::Transform> visualtStartPosition;
    engine::Vector3 startPosition;
    engine::Ref<DefaultUnitVisual> MyModel;
    bool AutoActivation = false;

    void Init(const UnitStats& stats, float hpFactor);
    using Base::Init;
    using Base::SpawnItselfStart;
    void SpawnItselfStart(int side, engine::Vector3 point, Path* path, ModelEnum model, bool autoActivation);
    // Shows the kind's model; the pool calls it while the unit is still inactive, so that the
    // previous kind's model (and its abilities) is never switched on in the new life.
    void ShowModel(ModelEnum model);

    bool HaveSoul() const;
    void SetHaveSoul(bool value);
    bool IsExitMove() const;
    void SetIsExitMove(bool value);
    void MoveToExit();
    void DieOnReachedTheExit();
    void ClearChild() { childs.clear(); }
    void StartCr();
    void DontStart();

    void AddOnShieldDamage(engine::Delegate<void()> h) { OnShieldDamage.Add(std::move(h)); }
    void RemoveOnShieldDamage(const engine::Delegate<void()>& h) { OnShieldDamage.Remove(h); }
    void AddOnShieldDestroyed(engine::Delegate<void()> h) { OnShieldDestroyed.Add(std::move(h)); }
    void RemoveOnShieldDestroyed(const engine::Delegate<void()>& h) { OnShieldDestroyed.Remove(h); }

    void DieStart(ITarget* target) override;
    void DieEnd() override;
    void SpawnEnd() override;
    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        Base::Fields(v);
        v("delta", delta);
        v("visualtStartPosition", visualtStartPosition);
    }

protected:
    void SubscribeToEvents() override;

private:
    UnitTarget* MyUnitTarget() const;
    engine::Routine CheckMoveMent();
    void RelayShieldDamage() { OnShieldDamage.Raise(); }
    void RelayShieldDestroyed() { OnShieldDestroyed.Raise(); }

    engine::Event<> OnShieldDamage;
    engine::Event<> OnShieldDestroyed;
    engine::RoutineHandle check;
    bool shieldRelays_ = false;
};

} // namespace game
