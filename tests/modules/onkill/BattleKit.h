#pragma once
// A small battle for the kill modules: enemy units with walking parts at set
// points on the x axis (their hit capsules stand along z), test modules with
// exact design values in the registry, and a count of "add_extra_soul".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/Buff.h"
#include "battle/Movement.h"
#include "battle/UnitBase.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "modules/ModulePrototype.h"

namespace onkill_test {

class KillBattle : public battle_test::BattleFixture {
protected:
    static constexpr float kSpeed = 10;

    KillBattle() {
        db = game::DataAssetDatabase::Link();
        if (db) db->MyModules.clear();
        game::Messenger<>::AddListener(game::GameEvents::ADD_EXTRA_SOUL, engine::Delegate<void()>(this, &KillBattle::OnSoul));
    }
    ~KillBattle() override {
        game::Messenger<>::RemoveListener(game::GameEvents::ADD_EXTRA_SOUL, engine::Delegate<void()>(this, &KillBattle::OnSoul));
    }

    // A module of class T and `level`, named "<Class>_<level>", SelfStackPercent 0.5 unless `set`
    // says otherwise, listed in the registry.
    template <class T> T* Module(int level, const std::function<void(T&)>& set = {}) {
        auto m = std::make_unique<T>();
        m->level = level;
        m->SelfStackPercent = 0.5f;
        if (set) set(*m);
        m->name = m->SpriteName() + "_" + std::to_string(level);
        T* raw = m.get();
        owned_.push_back(std::move(m));
        if (db) db->MyModules.push_back(raw);
        return raw;
    }

    // A spawned, attackable enemy unit at (x, 0, 0) with `hp`, a kill reward and a walking part
    // of speed kSpeed; its hit capsule has radius 0.5.
    battle_test::Unit Enemy(float x, float hp = 100, int reward = 10) {
        battle_test::Unit u;
        u.go = Make("Unit" + std::to_string(units_++));
        u.go->SetActive(false);
        u.go->layer = game::MyLayers::UNITS_LAYER;
        u.go->transform().SetPosition({x, 0, 0});
        u.target = u.go->AddComponent<game::UnitTarget>();
        u.target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0), game::ObjectType::INFANTRY,
                       u.go->name);
        u.target->SetHP(hp);
        auto* unit = u.go->AddComponent<game::UnitBase>();
        unit->EnergyCollect = reward;
        u.base = unit;
        u.go->AddComponent<game::Movement>();
        u.view = MakeView(*u.go);
        u.go->SetActive(true);
        Spawn(u);
        Walker(u)->SetMoveSpeed(kSpeed);
        return u;
    }

    static game::Movement* Walker(const battle_test::Unit& u) { return u.go->GetComponent<game::Movement>(); }
    static float SpeedOf(const battle_test::Unit& u) { return Walker(u)->MoveSpeed(); }

    template <class Type> static std::vector<game::Buff*> BuffsOf(const battle_test::Unit& u) {
        std::vector<game::Buff*> out;
        for (game::Buff* b : u.go->GetComponents<game::Buff>())
            if (b->BuffType == game::BuffTypeOf<Type>()) out.push_back(b);
        return out;
    }

    game::DataAssetDatabase* db = nullptr;
    int souls = 0;

private:
    void OnSoul() { ++souls; }

    std::vector<std::unique_ptr<game::ModulePrototype>> owned_;
    int units_ = 0;
};

} // namespace onkill_test
