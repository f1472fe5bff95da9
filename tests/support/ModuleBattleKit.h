#pragma once
// The module tests' battles, over the tower test level (a tower built from a
// prototype that holds the modules under test):
// - BattleKit: what they share: test modules made in code in place of the
//   registry's, buff counts;
// - ModuleBattle: tower-side and extra-attack modules, with units standing at set
//   positions and an effects manager that records what the modules ask of it;
// - OnHitBattle: a tower that stands still (its spawn never ends, so it never
//   fires), pooled units taken out onto the path, and the hooks of a module set
//   run by hand with the tower, a unit, the hit's damage and its modifier;
// - KillBattle: one tower at level 10, enemy units standing at set points on the
//   x axis (their hit capsules stand along z), and counts of the energy paid and
//   "add_extra_soul".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/Buff.h"
#include "battle/Movement.h"
#include "battle/SimpleWatcher.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "battle/tower/TowerKit.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyLayers.h"
#include "engine/physics/CapsuleCollider.h"
#include "modules/ModuleFamilies.h"
#include "modules/ModulePrototype.h"
#include "support/ModuleKit.h"
#include "visuals/AOEBurnVisual.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EffectsVisualManager.h"

namespace module_battle {

class BattleKit : public tower_test::TowerScene {
protected:
    void SetUp() override {
        TowerScene::SetUp();
        modules_.Attach(db, false);
    }

    // The registry's modules are taken out: only the tests' own, made by Module, stand in it.
    void UseTestModulesOnly() { modules_.Attach(db, true); }

    template <class T> T* Module(int level, const std::function<void(T&)>& set = {}) {
        return modules_.Make<T>(level, set);
    }

    template <class T> static int BuffsOf(const engine::GameObject& go) {
        int n = 0;
        for (game::Buff* b : go.GetComponents<game::Buff>())
            if (b->BuffType == game::BuffTypeOf<T>()) ++n;
        return n;
    }

private:
    module_kit::TestModules modules_;
};

// Records the charge gauges, arcs and chain jumps asked for. A jump lands at once, like a
// beam, unless `holdJumps` keeps it for the test to land, like a flying shot.
class EffectsRecorder : public game::EffectsVisualManager {
public:
    struct Jump {
        engine::Ref<game::ITarget> from;
        engine::Ref<game::ITarget> to;
        std::function<void()> land;
    };

    bool holdJumps = false;
    bool realJumps = false; // draw jumps as the manager does, by the basis's look
    std::vector<Jump> jumps;
    std::vector<std::string> gauge; // "add", a value, "remove"
    int shortDisables = 0;
    engine::Vector3 disableStart, disableEnd;

    void AddCharge(game::StaticBase*) override { gauge.emplace_back("add"); }
    void SetChargeValue(game::StaticBase*, float percent) override {
        gauge.push_back(std::to_string(static_cast<int>(percent)));
    }
    void RemoveCharge(game::StaticBase*) override { gauge.emplace_back("remove"); }
    void ShowShortDisable(engine::Vector3 start, engine::Vector3 finish) override {
        ++shortDisables;
        disableStart = start;
        disableEnd = finish;
    }
    void DrawAdditionalAttack(game::ElementType element, const game::Basis* basis, std::function<void()> OnComplete,
                              game::ITarget* originalTarget, float time, const std::vector<game::ITarget*>& targets) override {
        if (realJumps) {
            EffectsVisualManager::DrawAdditionalAttack(element, basis, OnComplete, originalTarget, time, targets);
            return;
        }
        for (game::ITarget* t : targets) {
            jumps.push_back({engine::Ref<game::ITarget>(originalTarget), engine::Ref<game::ITarget>(t), OnComplete});
            if (!holdJumps) OnComplete();
        }
    }
    // Lands the held jump i (the last one by default).
    void Land(int i = -1) {
        const size_t index = i < 0 ? jumps.size() - 1 : static_cast<size_t>(i);
        std::function<void()> land = jumps.at(index).land;
        land();
    }
};

class ModuleBattle : public BattleKit {
protected:
    void SetUp() override {
        BattleKit::SetUp();
        fx = Make("Effects")->AddComponent<EffectsRecorder>();
    }

    // The test tower at `level` with `modules` in its slots (slot 0 is active from level 2 on).
    tower_test::Built TowerWith(const game::ModuleSet& modules, int level = 2) {
        proto->MyModes = modules;
        tower_test::Built b = Build();
        Appear(b);
        if (level != 1) b.tower->SetLevel(level);
        return b;
    }

    // A standing unit of the enemy side with a capsule on the units layer.
    game::UnitTarget* UnitAt(engine::Vector3 position, float hp = 100, const std::string& name = "Unit") {
        engine::GameObject* go = Make(name);
        go->SetActive(false);
        go->layer = game::MyLayers::UNITS_LAYER;
        go->transform().SetPosition(position);
        auto* target = go->AddComponent<game::UnitTarget>();
        target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0), game::ObjectType::INFANTRY, name);
        target->SetHP(hp);
        go->AddComponent<game::Base>();
        go->SetActive(true);
        target->SetEnabledToAttack(true); // as the level's activator zone makes it
        return target;
    }

    // Starts an attack of the tower as its gun does (the shot has taken its damage by then).
    static void AttackStart(tower_test::Built& b) { b.tower->OnAttackTower.Raise(b.tower, nullptr); }

    EffectsRecorder* fx = nullptr;
};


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

class KillBattle : public BattleKit {
protected:
    static constexpr float kSpeed = 10;
    static constexpr int kUnitSide = 2;
    // The enemies stand along the x axis from here, far out of the tower's range.
    static constexpr float kOrigin = 500;

    void SetUp() override {
        BattleKit::SetUp();
        UseTestModulesOnly();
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
        BattleKit::TearDown();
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

    int enemies_ = 0;
    float banked_ = 0;
};


class OnHitBattle : public BattleKit {
protected:
    static constexpr float kStep = 0.02f; // one physics step per frame

    void SetUp() override {
        BattleKit::SetUp();
        UseTestModulesOnly();
        tower = Build().tower;
        Step(1, kStep); // level 1; the spawn stays open
        ASSERT_NE(tower, nullptr);
    }


    // A unit out on the path with `maxHp` (its kill reward 7), attackable, with a view.
    game::UnitBase* Unit(float maxHp = 100) {
        unitStats.MaxHp = maxHp;
        game::UnitBase* u = TakeOutUnit();
        // The test units come without a view; markers sit on the view and the attack point.
        game::UnitTarget* part = Part(u);
        if (!part->MyUnitVisual()) {
            engine::GameObject* model = Make("Model", u->transform());
            auto* view = Make("View", &model->transform())->AddComponent<battle_test::TestView>();
            part->SetMyUnitVisual(view);
            part->SetAttackPoint(view->transform());
        }
        return u;
    }
    // Kills the unit and ends its death as a unit's view does (the test units have none), so the
    // pool has it back.
    void Kill(game::UnitBase* u) {
        u->DieMotherFuckerDie();
        Step(1, kStep);
        u->DieEnd();
    }
    static game::UnitTarget* Part(game::UnitBase* u) { return u->GetComponent<game::UnitTarget>(); }
    static game::Movement* Walk(game::UnitBase* u) { return u->GetComponent<game::Movement>(); }
    template <class T> static int Buffs(game::UnitBase* u) { return BuffsOf<T>(*u->gameObject()); }
    static float TimeLeft(game::UnitBase* u, game::BuffTypeId type) {
        for (game::Buff* b : u->gameObject()->GetComponents<game::Buff>())
            if (b->BuffType == type) return b->Duration;
        return -1;
    }

    // The family hooks of a set, run as the tower's gun runs them.
    void OnHit(const game::ModuleSet& set, game::UnitBase* u, float damage, float modifier = 1,
               game::TowerBase* by = nullptr) {
        game::OnHitModule::SumEffects(set).Raise(by ? by : tower, Part(u), damage, modifier);
    }
    void OnHitBuff(const game::ModuleSet& set, game::UnitBase* u, float modifier = 1, game::TowerBase* by = nullptr) {
        game::OnHitBuffModule::SumEffects(set).Raise(by ? by : tower, Part(u), modifier);
    }

    // Module energy made so far: what the bank received from the tower and what the tower still holds.
    float EnergyMade() const { return bank->_energy - bankAtStart_ + tower->Energy(); }
    void NoteBank() { bankAtStart_ = bank->_energy; }

    void Seconds(float s) { StepSeconds(s, kStep); }

    // The battle's effects manager with small marker templates and a burning pool that watches
    // the units' side: an upright capsule of radius 1, scaled by the pool's radius.
    game::EffectsVisualManager* MakeEffects() {
        engine::GameObject* templates = Make("Templates");
        templates->SetActive(false);
        auto tpl = [&](const char* name) { return Make(name, &templates->transform()); };
        engine::GameObject* managerObject = Make("Effects");
        managerObject->SetActive(false);
        auto* manager = managerObject->AddComponent<game::EffectsVisualManager>();
        manager->BurnPrefab = tpl("Burn")->AddComponent<game::BurnEffectVisual>();
        manager->DesolPrefab = tpl("Desol")->AddComponent<game::DesolEffectVisual>();
        manager->StunPrefab = tpl("Stun")->AddComponent<game::StunEffectVisual>();
        manager->FearPrefab = tpl("Fear")->AddComponent<game::FearEffectVisual>();
        engine::GameObject* pool = tpl("Pool");
        auto* zone = pool->AddComponent<engine::CapsuleCollider>();
        zone->isTrigger = true;
        zone->radius = 1;
        zone->height = 2;
        pool->AddComponent<game::SimpleWatcher>()->Side = this->pool->Side;
        manager->AoeBurnPrefab = pool->AddComponent<game::AOEBurnVisual>();
        managerObject->SetActive(true);
        return manager;
    }
    // The burning pools shown now.
    static int PoolsShown() {
        int n = 0;
        for (game::AOEBurnVisual* p : engine::FindObjectsOfType<game::AOEBurnVisual>()) n += p->CastBuff != nullptr;
        return n;
    }

    game::TowerBase* tower = nullptr;

private:
    float bankAtStart_ = 0;
};

} // namespace module_battle
