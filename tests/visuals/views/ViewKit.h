#pragma once
// Battle objects with real views: a root with the battle object and its parts,
// its child "Model" and the view's object "View" below it, as the templates
// build them.
#include <functional>
#include <string>

#include "battle/Attacker.h"
#include "battle/Base.h"
#include "battle/StaticBase.h"
#include "battle/UnitTarget.h"
#include "core/MyLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "support/EngineFixture.h"

namespace views_test {

template <class V> struct Unit {
    engine::GameObject* go = nullptr;
    game::Base* base = nullptr;
    game::UnitTarget* target = nullptr;
    V* view = nullptr;
    game::Attacker* gun = nullptr;
};

class ViewFixture : public testing_support::EngineFixture {
protected:
    static constexpr int kTowerSide = 1;
    static constexpr int kUnitSide = 2;

    static game::AttackStats Gun(float damage, float attackSpeed = 100, float range = 50, float aoe = 0) {
        return game::AttackStats(damage, attackSpeed, game::AttackType::ALL, game::DamageType::NORMAL, range, 0, aoe,
                                 0, 1, {}, game::TargetType::ALL);
    }

    // An object with a target part of `hp`, a Base (or a StaticBase with `isStatic`), a gun when
    // given, and the view V set up by `setup` before anything is awakened.
    template <class V>
    Unit<V> MakeObject(const std::string& name, engine::Vector3 position, float hp, const game::AttackStats* gun,
                       const std::function<void(V&)>& setup = {}, bool isStatic = false,
                       const std::function<void(engine::GameObject&)>& addParts = {}) {
        Unit<V> u;
        engine.world().BeginBatch();
        engine::GameObject* go = Make(name);
        u.go = go;
        go->layer = game::MyLayers::UNITS_LAYER;
        go->transform().SetPosition(position);
        u.target = go->AddComponent<game::UnitTarget>();
        u.target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0),
                       isStatic ? game::ObjectType::TOWER : game::ObjectType::UNIT, name);
        u.target->SetHP(hp);
        u.base = isStatic ? go->AddComponent<game::StaticBase>() : go->AddComponent<game::Base>();
        if (gun) {
            u.gun = Make("Gun", &go->transform())->AddComponent<game::Attacker>();
            u.gun->Init(*gun);
        }
        if (addParts) addParts(*go);
        engine::GameObject* model = Make("Model", &go->transform());
        V* view = Make("View", &model->transform())->template AddComponent<V>();
        u.view = view;
        if (setup) setup(*view);
        engine.world().EndBatch();
        return u;
    }

    // Counts spawn ends and death ends of an object.
    struct Handshake {
        int spawnEnds = 0;
        int dieStarts = 0;
        void OnSpawnEnd(game::IBaseControl*) { ++spawnEnds; }
        void OnDieStart(game::IBaseControl*) { ++dieStarts; }
    };
    template <class U> void Watch(U& u, Handshake& h) {
        u.base->AddSpawnEndEvent({&h, &Handshake::OnSpawnEnd});
        u.base->AddDieStartEvent({&h, &Handshake::OnDieStart});
    }
};

} // namespace views_test
