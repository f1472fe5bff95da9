#pragma once
// A tower kind's test template built on the tower test level's spot, with a
// unit walking the path past it, and a record of every attack start of the
// tower's gun and every hit the unit takes, by frame.
#include <string>
#include <vector>

#include "battle/tower/TowerKit.h"
#include "battle/UnitTarget.h"

namespace views_test {

struct HitRecord {
    struct Start {
        int64_t frame;
        engine::Vector3 unitAt;
        engine::Vector3 aimAt;
    };
    struct Hit {
        int64_t frame;
        int damage;
        engine::Vector3 unitAt;
    };
    engine::Engine* engine = nullptr;
    engine::Ref<game::ITarget> unit;
    std::vector<Start> starts;
    std::vector<Hit> hits;

    int64_t Frame() const { return engine->time().frameCount; }
    void OnStart(game::IAttacker*, engine::Vector3, game::ITarget* target, const game::HitCallback&) {
        const engine::Vector3 at = target ? target->GlobalPosition() : engine::Vector3::zero();
        engine::Transform* aim = target ? target->AttackPoint() : nullptr;
        starts.push_back({Frame(), at, aim ? aim->position() : at});
    }
    void OnHit(int damage, game::DamageType) {
        game::ITarget* u = unit.get();
        hits.push_back({Frame(), damage, u ? u->GlobalPosition() : engine::Vector3::zero()});
    }
    int TotalDamage() const {
        int sum = 0;
        for (const Hit& h : hits) sum += h.damage;
        return sum;
    }
};

class TowerViewScene : public tower_test::TowerScene {
protected:
    void TearDown() override {
        if (game::ModuleAttacker* g = gun.get()) g->RemoveAttackStartEvent({&record, &HitRecord::OnStart});
        if (game::ITarget* u = record.unit.get()) u->RemoveTakeDamageEvent({&record, &HitRecord::OnHit});
        TowerScene::TearDown();
    }

    // Builds the template `name` on the spot as the level's builder does and runs it until spawned.
    template <class V> V* Place(const std::string& name, float aoe = 0) {
        basis.BaseAOE = aoe;
        engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate("Towers/" + name);
        EXPECT_NE(tpl, nullptr) << name;
        if (!tpl) return nullptr;
        engine.world().BeginBatch();
        engine::GameObject* go = engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
        go->transform().SetPosition(spot->transform()->position());
        tower = go->GetComponent<game::TowerBase>();
        tower->Init(proto, game::CurrentDropAreaBonus::None);
        tower->DropAreaPosition = spot;
        engine.world().EndBatch();
        spot->SetAvailiable(false);
        spot->SetObstacle(true, true);
        gun = tower->Gun();
        record.engine = &engine;
        gun->AddAttackStartEvent({&record, &HitRecord::OnStart});
        StepSeconds(0.7f, 0.02f); // the spawn dissolve
        EXPECT_TRUE(tower->isSpawned);
        return go->GetComponentInChildren<V>();
    }

    // A unit out of the pool walking the path towards the core, its aim point 1 unit up (as its
    // view would set it), its hits recorded.
    game::UnitBase* Walker(float hp = 1000) {
        unitStats.MaxHp = hp;
        game::UnitBase* u = TakeOutUnit();
        game::ITarget* t = u->myTarget();
        engine::GameObject* aim = Make("Aim", u->transform());
        aim->transform().SetLocalPosition({0, kAimHeight, 0});
        t->SetAttackPoint(&aim->transform());
        record.unit = t;
        t->AddTakeDamageEvent({&record, &HitRecord::OnHit});
        return u;
    }

    // `n` attack starts of the tower's gun at the unit in this frame, out of the AI's hands.
    void Fire(game::UnitBase* unit, int n = 1) {
        for (int i = 0; i < n; ++i) {
            gun->SetReadyToFire(true);
            gun->Attack(unit->myTarget());
        }
    }

    // Frames of 0.02 s until `done` or `seconds` have passed.
    template <class F> void StepUntil(F done, float seconds) {
        const float end = engine::Time::time() + seconds;
        while (!done() && engine::Time::time() < end) Step(1, 0.02f);
    }

    static constexpr float kAimHeight = 1;
    game::TowerBase* tower = nullptr;
    engine::Ref<game::ModuleAttacker> gun;
    HitRecord record;
};

} // namespace views_test
