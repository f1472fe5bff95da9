#pragma once
// Pieces of the ability tests: enemy units on the unit entity, watcher zones, and
// stepping to a point of the game clock.
#include <string>

#include "battle/BattleTestKit.h"
#include "battle/SimpleWatcher.h"
#include "battle/UnitBase.h"
#include "engine/loop/Time.h"
#include "engine/physics/SphereCollider.h"

namespace battle_test {

class AbilityFixture : public BattleFixture {
protected:
    // An enemy unit on the unit entity, of the units' side, not yet spawned; `addParts` adds its ability children.
    Unit MakeEnemy(const std::string& name, engine::Vector3 position, float hp = 100,
                   const std::function<void(engine::GameObject&)>& addParts = {}) {
        Unit u;
        u.go = Make(name);
        u.go->SetActive(false);
        u.go->layer = game::MyLayers::UNITS_LAYER;
        u.go->transform().SetPosition(position);
        u.target = u.go->AddComponent<game::UnitTarget>();
        u.target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0), game::ObjectType::UNIT, name);
        u.target->SetHP(hp);
        u.base = u.go->AddComponent<game::UnitBase>();
        u.base->SetSide(kUnitSide); // as the pool's units have it before they enter any zone
        if (addParts) addParts(*u.go);
        u.view = MakeView(*u.go);
        u.go->SetActive(true);
        return u;
    }

    // A child zone of `radius` that watches `side`.
    game::SimpleWatcher* MakeZone(engine::GameObject& parent, float radius, int side) {
        engine::GameObject* zone = Make("Zone", &parent.transform());
        auto* sphere = zone->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = radius;
        auto* w = zone->AddComponent<game::SimpleWatcher>();
        w->Side = side;
        return w;
    }

    void StepTo(double gameTime) {
        while (engine::Time::timeAsDouble() < gameTime) Step(1, frame);
    }
    static double Phase() { return std::fmod(engine::Time::timeAsDouble(), 3.0); }
};

} // namespace battle_test
