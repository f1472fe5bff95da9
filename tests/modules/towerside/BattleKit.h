#pragma once
// The battle fixture of the tower-side and extra-attack module tests: the tower
// test level with its tower built from a prototype holding the modules under
// test, units standing at set positions, and an effects manager that records
// what the modules ask of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Base.h"
#include "battle/Buff.h"
#include "battle/UnitTarget.h"
#include "battle/tower/TowerKit.h"
#include "core/MyLayers.h"
#include "modules/ModulePrototype.h"
#include "visuals/EffectsVisualManager.h"

namespace module_battle {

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

class ModuleBattle : public tower_test::TowerScene {
protected:
    void SetUp() override {
        TowerScene::SetUp();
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

    template <class T> static int BuffsOf(const engine::GameObject& go) {
        int n = 0;
        for (game::Buff* b : go.GetComponents<game::Buff>())
            if (b->BuffType == game::BuffTypeOf<T>()) ++n;
        return n;
    }

    // Starts an attack of the tower as its gun does (the shot has taken its damage by then).
    static void AttackStart(tower_test::Built& b) { b.tower->OnAttackTower.Raise(b.tower, nullptr); }

    EffectsRecorder* fx = nullptr;
};

} // namespace module_battle
