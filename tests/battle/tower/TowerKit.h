#pragma once
// The tower test level: the walk level with an energy bank and one build spot on
// the path, a prototype made in code, and a builder step that places the test
// tower template on the spot the way the level's tower builder does.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/ModuleAttacker.h"
#include "battle/Movement.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/Basis.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/UnitPoolSpawner.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/EffectsVisualManager.h"

namespace tower_test {

// An effects manager that records the energy gauge calls.
class GaugeRecorder : public game::EffectsVisualManager {
public:
    std::vector<float> shown;
    int removed = 0;
    void SetEnergyOnHitEffect(game::StaticBase*, float value) override { shown.push_back(value); }
    void RemoveEnergyOnHit(game::StaticBase*) override { ++removed; }
};

struct Built {
    game::TowerBase* tower = nullptr;
    game::ModuleAttacker* gun = nullptr;
    battle_test::TestView* view = nullptr;
};

class TowerScene : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelTower"));
        pool = game::UnitPoolSpawner::Link.get();
        bank = game::EnergyGenerator::Link.get();
        spot = engine::GameObject::Find("Spot")->GetComponent<game::DropArea>();
        path = engine::GameObject::Find("Path")->GetComponent<game::Path>();
        ASSERT_TRUE(pool && bank && spot && path);
        // What the wave spawners do when they are created.
        game::Movement::CorePosition = &engine::GameObject::Find("PointOfPath_down")->transform();
        game::Movement::ExitPosotion = &engine::GameObject::Find("PointOfPath_upSpawn")->transform();

        basis.name = basis.Name = "Tester";
        basis.BaseDamage = 25;
        basis.BaseAttackSpeed = 200; // a reload of 0.5 s
        basis.BaseRange = 3;
        basis.BaseLevelUpCost = {100, 50, 70}; // three levels
        basis.BaseDmgInc = {1, 1, 2, 3};
        basis.BaseASInc = {1, 1, 1, 1};
        basis.BaseRangeInc = {1, 1, 1, 1};
        proto = Make("Prototype")->AddComponent<game::Prototype>();
        proto->PrototypeId = "prototype_test";
        proto->MyBasis = &basis;

        spotBonus.DamageBonus = 0.5f;
        spotBonus.AtkSpeedBonus = 0.25f;
        spotBonus.RangeBonus = 0.2f;
        if ((db = game::DataAssetDatabase::Link())) {
            savedBonus = db->bonusData;
            db->bonusData = &spotBonus;
        }
        unitStats.SetStats(3, 100, 7, game::ModelEnum::Default, nullptr, game::ArmorType::NORMAL, 0);
    }
    void TearDown() override {
        for (auto& remove : removers_) remove();
        if (db) db->bonusData = savedBonus;
    }

    // Places the test tower on the spot, binds it, marks the spot built, and runs its first frame.
    Built Build(game::CurrentDropAreaBonus bonus = game::CurrentDropAreaBonus::None, bool landAtOnce = true) {
        Built b;
        engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate("Towers/TestTower");
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return b;
        engine.world().BeginBatch();
        engine::GameObject* go =
            engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
        go->transform().SetPosition(spot->transform()->position());
        engine::GameObject* model = go->transform().Find("Model")->gameObject();
        b.view = Make("View", &model->transform())->AddComponent<battle_test::TestView>();
        b.view->landAtOnce = landAtOnce;
        b.tower = go->GetComponent<game::TowerBase>();
        b.tower->Init(proto, bonus);
        b.tower->DropAreaPosition = spot;
        engine.world().EndBatch();
        spot->SetAvailiable(false);
        spot->SetObstacle(true, true);
        b.gun = b.tower->Gun();
        return b;
    }
    // Runs the first frame and ends the spawn as the tower's view does.
    void Appear(Built& b) {
        Step(1, 0.02f);
        b.view->SpawnEnd();
    }

    game::UnitBase* TakeOutUnit() {
        game::UnitBase* u =
            pool->SpawnUnitInPosition(unitStats, path, 0, pool->transform()->position(), false, 1, true, false);
        Step(2, 0.02f);
        u->SpawnEnd();
        return u;
    }

    // Counts the broadcasts of an event while the test runs.
    template <class... T> int* Count(const char* event) {
        counters_.push_back(std::make_unique<int>(0));
        int* n = counters_.back().get();
        const typename game::Messenger<T...>::Handler h{engine::DelegateKey{n, "count"}, [n](T...) { ++*n; }};
        game::Messenger<T...>::AddListener(event, h);
        removers_.push_back([event, h] { game::Messenger<T...>::RemoveListener(event, h); });
        return n;
    }

    game::UnitPoolSpawner* pool = nullptr;
    game::EnergyGenerator* bank = nullptr;
    game::DropArea* spot = nullptr;
    game::Path* path = nullptr;
    game::Basis basis;
    game::DropAreaBonus spotBonus;
    game::Prototype* proto = nullptr;
    game::UnitStats unitStats;
    game::DataAssetDatabase* db = nullptr;
    game::DropAreaBonus* savedBonus = nullptr;

private:
    std::vector<std::unique_ptr<int>> counters_;
    std::vector<std::function<void()>> removers_;
};

} // namespace tower_test
