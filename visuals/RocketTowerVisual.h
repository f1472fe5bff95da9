#pragma once
// The rocket tower's view: each attack is a salvo of rockets launched one after
// another at the attackable units around the target, each rocket landing an area
// hit with an equal share of the attack where it explodes.
#include <vector>

#include "visuals/RocketTowerProjectile.h"
#include "visuals/TowerVisual.h"

namespace game {

class RocketTowerVisual : public TowerVisual {
public:
    static constexpr float Radius = 10; // search for targets around the attacked unit

    engine::Ref<engine::GameObject> rocketPrefab;
    int rocketNum = 6;
    float delayBetweenRockets = 0;
    std::vector<engine::Ref<RocketTowerProjectile>> rocketsPull;
    std::vector<engine::Ref<engine::Transform>> RoketsStartPoints;

    void Update() override;

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("rocketPrefab", rocketPrefab);
        v("rocketNum", rocketNum);
        v("delayBetweenRockets", delayBetweenRockets);
        v("RoketsStartPoints", RoketsStartPoints);
    }

protected:
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
    engine::Routine ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target, HitCallback callback) override;

private:
    // A free rocket of the pool, marked busy at once so a second salvo in the same frame takes another.
    RocketTowerProjectile* TakeRocket();
    // The attackable units within Radius of `center`, in the order found.
    std::vector<engine::Ref<ITarget>> TargetsAround(engine::Vector3 center, IAttacker* gun) const;
    const engine::Transform& StartPoint(int i) const;
};

} // namespace game
