#pragma once
// A small battle for the kill modules: the tower test level with one tower whose
// prototype holds the modules under test, enemy units standing at set points on
// the x axis (their hit capsules stand along z), test modules with exact design
// values in the registry, and counts of the energy paid and "add_extra_soul".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/Movement.h"
#include "battle/UnitBase.h"
#include "battle/tower/TowerKit.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "modules/ModulePrototype.h"

namespace onkill_test {

struct Enemy {
    engine::GameObject* go = nullptr;
    game::UnitBase* unit = nullptr;
    game::UnitTarget* target = nullptr;
    battle_test::TestView* view = nullptr;

    game::Movement* walker() const { return go->GetComponent<game::Movement>(); }
    float speed() const { return walker()->MoveSpeed(); }
    float hp() const { return target->HP(); }
    template <class Type> std::vector<game::Buff*> buffs() const {
        std::vector<game::Buff*> out;
        for (game::Buff* b : go->GetComponents<game::Buff>())
            if (b->BuffType == game::BuffTypeOf<Type>()) out.push_back(b);
        return out;
    }
};

class KillBattle : public tower_test::TowerScene {
protected:
    static constexpr float kSpeed = 10;
    static constexpr int kUnitSide = 2;
    // The enemies stand along the x axis from here, far out of the tower's range.
    static constexpr float kOrigin = 500;

    void SetUp() override {
        TowerScene::SetUp();
        if (db) db->MyModules.clear();
        // Ten levels, so that level 10 runs all five slots.
        basis.BaseLevelUpCost = {100, 10, 10, 10, 10, 10, 10, 10, 10, 10};
        basis.BaseDmgInc = basis.BaseASInc = basis.BaseRangeInc = std::vector<float>(11, 1.0f);
        souls = Count<>(game::GameEvents::ADD_EXTRA_SOUL);
        game::Messenger<float>::AddListener(game::GameEvents::AddEnergy,
                                            engine::Delegate<void(float)>(this, &KillBattle::OnBanked));
    }
    void TearDown() override {
        game::Messenger<float>::RemoveListener(game::GameEvents::AddEnergy,
                                               engine::Delegate<void(float)>(this, &KillBattle::OnBanked));
        TowerScene::TearDown();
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

    // The tower with `modules` in its slots, spawned and at level 10 (all slots active).
    tower_test::Built TowerWith(const game::ModuleSet& modules) {
        for (size_t i = 0; i < proto->MyModes.size(); ++i)
            proto->MyModes[i] = i < modules.size() ? modules[i] : nullptr;
        tower_test::Built b = Build();
        Appear(b);
        b.tower->SetLevel(10);
        return b;
    }

    // A spawned, attackable enemy unit at (kOrigin + x, 0, 0) with `hp`, a kill reward and a walking part
    // of speed kSpeed; its hit capsule has radius 0.5.
    Enemy MakeEnemy(float x, float hp = 100, int reward = 10) {
        Enemy e;
        e.go = Make("Enemy" + std::to_string(enemies_++));
        e.go->SetActive(false);
        e.go->layer = game::MyLayers::UNITS_LAYER;
        e.go->transform().SetPosition({kOrigin + x, 0, 0});
        e.target = e.go->AddComponent<game::UnitTarget>();
        e.target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0), game::ObjectType::INFANTRY,
                       e.go->name);
        e.target->SetHP(hp);
        e.unit = e.go->AddComponent<game::UnitBase>();
        e.unit->EnergyCollect = reward;
        e.go->AddComponent<game::Movement>();
        engine::GameObject* model = Make("Model", &e.go->transform());
        e.view = Make("View", &model->transform())->AddComponent<battle_test::TestView>();
        e.go->SetActive(true);
        e.unit->SpawnItselfStart(kUnitSide, e.go->transform().position(), static_cast<game::Path*>(nullptr));
        Step(1, 0.02f);
        e.view->SpawnEnd();
        e.target->SetEnabledToAttack(true);
        e.walker()->SetMoveSpeed(kSpeed);
        return e;
    }

    // Energy the tower has earned since `before`: what went to the bank plus what it still holds.
    float Earned(const tower_test::Built& b) const { return banked_ + b.tower->Energy(); }
    void ResetEarned(const tower_test::Built& b) {
        banked_ = 0;
        b.tower->SetEnergy(0);
    }

    int* souls = nullptr;

private:
    void OnBanked(float amount) { banked_ += amount; }

    std::vector<std::unique_ptr<game::ModulePrototype>> owned_;
    int enemies_ = 0;
    float banked_ = 0;
};

} // namespace onkill_test
