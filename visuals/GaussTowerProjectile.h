#pragma once
// A gauss slug: it flies from a start point to a fixed goal, drawing a line
// from one to the other, and lands its hit on arrival. The gauss tower's view
// and the effects manager (for chain jumps) each keep a pool of them.
#include <memory>

#include "battle/IAttacker.h"
#include "core/GameEnums.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/util/Math.h"

namespace game {

class GaussTowerProjectile : public engine::Component {
public:
    static constexpr float kSpeed = 200.0f; // world units per second of game time
    static constexpr float kRestTime = 0.5f;

    engine::Ref<engine::GameObject> none, fire, water, air, earth;
    std::shared_ptr<engine::Material> noneLineMaterial, fireLineMaterial, waterLineMaterial, airLineMaterial,
        earthLineMaterial;
    engine::Ref<engine::LineRenderer> lr;
    HitCallback OnTargetHitAction;
    bool isFree = true; // the tower view's pool may take it
    engine::Ref<engine::GameObject> currProject;
    bool isActiv = false; // in flight, for the effects manager's pool
    bool firstInit = true;
    float AOE = 0;
    engine::Vector3 startLine, finishLine, targetPosition;
    float attackTime = 0;
    engine::Ref<engine::GameObject> AOEEFfectNone, AOEEFfectFire, AOEEFfectWater, AOEEFfectAir, AOEEFfectEarth;
    engine::Ref<engine::GameObject> AOEEFfect;
    bool drawShoot = false;

    // Launches the slug. Its first launch fixes its element's body, line and burst for good.
    void Init(engine::Vector3 finishPosition, ElementType element, engine::Vector3 startPosition,
              HitCallback OnTargetHitAction, float aoe, float attackTime);

    // The line is shown exactly while drawShoot is set.
    void Update() override;

    template <class V> void Fields(V& v) {
        v("none", none);
        v("fire", fire);
        v("water", water);
        v("air", air);
        v("earth", earth);
        v("noneLineMaterial", noneLineMaterial);
        v("fireLineMaterial", fireLineMaterial);
        v("waterLineMaterial", waterLineMaterial);
        v("airLineMaterial", airLineMaterial);
        v("earthLineMaterial", earthLineMaterial);
        v("lr", lr);
        v("AOEEFfectNone", AOEEFfectNone);
        v("AOEEFfectFire", AOEEFfectFire);
        v("AOEEFfectWater", AOEEFfectWater);
        v("AOEEFfectAir", AOEEFfectAir);
        v("AOEEFfectEarth", AOEEFfectEarth);
    }

private:
    engine::Routine Fly();
    engine::Routine SetFreeAndDamage();
    // The body that flies; the slug's own object when its template has no bodies.
    engine::Transform& Body() const;
};

} // namespace game
