#pragma once
// The gauss tower's view: it faces its target every frame, grows a charge glow
// between shots and fires pooled slugs that land the hit on arrival. A gauss
// tower with an area swaps to the area model and takes over its glow.
#include <vector>

#include "visuals/GaussTowerCharge.h"
#include "visuals/GaussTowerProjectile.h"
#include "visuals/TowerVisual.h"

namespace game {

class GaussTowerVisual : public TowerVisual {
public:
    static constexpr const char* kSlugParent = "UnitsMap";

    engine::Ref<engine::GameObject> GaussTowerProjectilePrefab;
    engine::Ref<GaussTowerCharge> noneCharge, fireCharge, waterCharge, airCharge, earthCharge;
    engine::Ref<engine::GameObject> gaussWithAOEModel;
    engine::Ref<GaussTowerCharge> currCharge;
    std::vector<engine::Ref<GaussTowerProjectile>> projectiles;

    void Start() override;
    void Update() override;
    void OnLevelUpEvent() override;
    void SetUpEffects() override;
    void DisableEffects() override;
    void UpgradeToAOE();

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("GaussTowerProjectilePrefab", GaussTowerProjectilePrefab);
        v("noneCharge", noneCharge);
        v("fireCharge", fireCharge);
        v("waterCharge", waterCharge);
        v("airCharge", airCharge);
        v("earthCharge", earthCharge);
        v("gaussWithAOEModel", gaussWithAOEModel);
    }

protected:
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
    engine::Routine ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target, HitCallback callback) override;

private:
    // A free slug of the pool, marked busy at once so a second shot in the same frame takes another.
    GaussTowerProjectile* TakeSlug();
    // The element's glow: the area model's when the tower has swapped to it, else the first model's.
    GaussTowerCharge* ChargeOf(ElementType element) const;
    void ShowCharge(GaussTowerCharge* charge);
};

} // namespace game
