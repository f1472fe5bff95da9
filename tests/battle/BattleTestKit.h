#pragma once
// Shared pieces of the battle tests: a view that answers the spawn and death
// handshake and lands hits when the test says, a small event-driven AI, and a
// fixture that builds units and towers from parts.
#include <functional>
#include <string>
#include <vector>

#include "battle/Attacker.h"
#include "battle/AutoAttacker.h"
#include "battle/Base.h"
#include "battle/IUnitVisual.h"
#include "battle/StaticBase.h"
#include "battle/UnitTarget.h"
#include "core/MyLayers.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

namespace battle_test {

using Journal = std::vector<std::string>;

// The view side of the handshake. It lands an attack when the test calls Land, or at
// once inside the attack start with landAtOnce (as the laser tower's view does).
class TestView : public engine::Component, public game::IUnitVisual {
public:
    struct Shot {
        engine::Ref<game::IAttacker> gun;
        engine::Vector3 point;
        engine::Ref<game::ITarget> target;
        game::HitCallback land;
        double time; // game time of the attack start
    };

    bool landAtOnce = false;
    std::vector<Shot> shots;
    int spawnStarts = 0;
    int dieStarts = 0;
    Journal* journal = nullptr;

    void Awake() override {
        base_ = GetComponentInParent<game::Base>();
        if (game::Base* b = base_.get()) {
            b->AddSpawnStartEvent({this, &TestView::OnSpawnStart});
            b->AddDieStartEvent({this, &TestView::OnDieStart});
            b->AddBaseAttackStartEvent({this, &TestView::OnAttackStart});
        }
    }
    void OnDestroy() override {
        if (game::Base* b = base_.get()) {
            b->RemoveSpawnStartEvent({this, &TestView::OnSpawnStart});
            b->RemoveDieStartEvent({this, &TestView::OnDieStart});
            b->RemoveBaseAttackStartEvent({this, &TestView::OnAttackStart});
        }
    }

    void SpawnEnd() { base_->SpawnEnd(); }
    void DieEnd() { base_->DieEnd(); }
    // Calls the hit callback of shot i (the last one by default).
    void Land(float duration = 0, float percentage = 1, engine::Vector3 point = engine::Vector3::zero(), int i = -1) {
        const size_t index = i < 0 ? shots.size() - 1 : static_cast<size_t>(i);
        shots.at(index).land(duration, percentage, point);
    }

    void Init(const game::UnitVisualStats&) override {}
    void Write(const std::string&) override {}
    engine::Collider* VisualCollider() const override { return nullptr; }
    engine::GameObject* RootObject() const override { return base_ ? base_->gameObject() : nullptr; }
    engine::GameObject* MyGameObject() const override { return gameObject(); }
    void AddEffect(game::Buff*) override {}

private:
    void OnSpawnStart() {
        ++spawnStarts;
        if (journal) journal->push_back("view: spawn start");
        base_->SetUnitVisual(this);
        base_->SetAttackPoint(transform());
    }
    void OnDieStart(game::IBaseControl*) {
        ++dieStarts;
        if (journal) journal->push_back("view: die start");
    }
    void OnAttackStart(game::IAttacker* gun, engine::Vector3 point, game::ITarget* target,
                       const game::HitCallback& land) {
        shots.push_back({gun, point, target, land, engine::Time::timeAsDouble()});
        if (journal) journal->push_back("view: attack start");
        if (landAtOnce) land(0, 1, engine::Vector3::zero());
    }

    engine::Ref<game::Base> base_;
};

// An AI of the simplest kind: it keeps one target, fires whenever its gun is ready, and
// takes the gun's first listed target when its own leaves the range.
class TestAI : public engine::Component, public game::IUnitAI {
public:
    Journal* journal = nullptr;
    engine::Ref<game::ITarget> current;
    int uninits = 0;

    int Side() const override { return side_; }
    void Die_Uninit() override {
        ++uninits;
        if (journal) journal->push_back("ai: uninit");
        SetTurnedOn(false);
        Unsubscribe();
    }
    void SetSide(int side) override { side_ = side; }
    void SetTurnedOn(bool on) override {
        if (on == on_) return;
        on_ = on;
        using S = game::AIStatesEnum;
        stateChanged_.Raise(on ? S::TurnedOffState : S::PathMoveState, on ? S::PathMoveState : S::TurnedOffState);
        if (on && !subscribed_) Subscribe();
    }
    void SetComponent(game::ITarget*, game::IMovement*, const std::vector<game::IAttacker*>& attackers,
                      game::ISpawner*, float rangeOfView) override {
        guns_.clear();
        for (game::IAttacker* g : attackers) guns_.emplace_back(g);
        range_ = rangeOfView;
    }
    bool Enabled() const override { return enabled(); }
    bool IsWaitingForAnimationEnd() const override { return waiting_; }
    void SetIsWaitingForAnimationEnd(bool value) override { waiting_ = value; }
    float RangeOfView() const override { return range_; }
    void SetRangeOfView(float value) override { range_ = value; }
    void AddStateChangedEvent(StateChangedHandler h) override { stateChanged_.Add(std::move(h)); }
    void RemoveStateChangedEvent(const StateChangedHandler& h) override { stateChanged_.Remove(h); }
    void OnSpawnEnd() override {}
    bool on() const { return on_; }

    void Start() override { Subscribe(); }
    void OnDestroy() override { Unsubscribe(); }

private:
    void Subscribe() {
        for (const auto& g : guns_) {
            if (game::IAttacker* gun = g.get()) {
                gun->AddTargetInRange({this, &TestAI::OnTargetInRange});
                gun->AddReadyToFireEvent({this, &TestAI::OnReady});
                gun->AddTargetGoOutOfRange({this, &TestAI::OnOutOfRange});
            }
        }
        subscribed_ = true;
    }
    void Unsubscribe() {
        for (const auto& g : guns_) {
            if (game::IAttacker* gun = g.get()) {
                gun->RemoveTargetInRange({this, &TestAI::OnTargetInRange});
                gun->RemoveReadyToFireEvent({this, &TestAI::OnReady});
                gun->RemoveTargetGoOutOfRange({this, &TestAI::OnOutOfRange});
            }
        }
        subscribed_ = false;
    }
    void OnTargetInRange(game::IAttacker* gun, game::ITarget* t) {
        if (!on_) return;
        if (!current) current = t;
        Fire(gun);
    }
    void OnReady(game::IAttacker* gun) {
        if (on_) Fire(gun);
    }
    void OnOutOfRange(game::IAttacker* gun, game::ITarget* t) {
        if (journal) journal->push_back("ai: out of range");
        if (current.get() != t) return;
        std::vector<game::ITarget*> left = gun->TargetsInRange();
        current = left.empty() ? nullptr : left.front();
        if (journal) journal->push_back(current ? "ai: new target" : "ai: no target");
    }
    void Fire(game::IAttacker* gun) {
        if (!current || !gun->ReadyToFire()) return;
        if (journal) journal->push_back("ai: attack order");
        gun->Attack(current.get());
        if (journal) journal->push_back("ai: attack returned");
    }

    std::vector<engine::Ref<game::IAttacker>> guns_;
    engine::Event<game::AIStatesEnum, game::AIStatesEnum> stateChanged_;
    int side_ = 0;
    float range_ = 0;
    bool on_ = false;
    bool waiting_ = false;
    bool subscribed_ = false;
};

struct Unit {
    engine::GameObject* go = nullptr;
    game::Base* base = nullptr;
    game::UnitTarget* target = nullptr;
    TestView* view = nullptr;
    game::Attacker* gun = nullptr; // on the child "Gun", when the unit carries one
};

struct Tower {
    engine::GameObject* go = nullptr;
    game::StaticBase* base = nullptr;
    TestAI* ai = nullptr;
    game::Attacker* gun = nullptr;
    TestView* view = nullptr;
};

class BattleFixture : public testing_support::EngineFixture {
protected:
    static constexpr int kTowerSide = 1;
    static constexpr int kUnitSide = 2;

    // The frame length the helpers step with.
    float frame = kFrame;

    // A unit of the units layer with a capsule of radius 0.5, not yet spawned, optionally with a
    // gun; `addParts` adds further parts before the object is created (awakened).
    Unit MakeUnit(const std::string& name, engine::Vector3 position, float hp = 100,
                  game::ObjectType kind = game::ObjectType::INFANTRY, const game::AttackStats* gun = nullptr,
                  const std::function<void(engine::GameObject&)>& addParts = {}) {
        Unit u;
        u.go = Make(name);
        u.go->SetActive(false);
        u.go->layer = game::MyLayers::UNITS_LAYER;
        u.go->transform().SetPosition(position);
        u.target = u.go->AddComponent<game::UnitTarget>();
        u.target->Init(game::TargetStats(0, hp, game::ArmorType::NORMAL, 0.5f, 0), kind, name);
        u.target->SetHP(hp); // switches the capsule on
        u.base = u.go->AddComponent<game::Base>();
        if (gun) {
            u.gun = Make("Gun", &u.go->transform())->AddComponent<game::Attacker>();
            u.gun->Init(*gun);
        }
        if (addParts) addParts(*u.go);
        u.view = MakeView(*u.go);
        u.go->SetActive(true);
        return u;
    }

    // Spawns the unit on its side and ends the spawn the way its view does, one frame later;
    // then it is attackable (as the level's activator zone makes it).
    void Spawn(Unit& u, int side = kUnitSide) {
        u.base->SpawnItselfStart(side, u.go->transform().position(), static_cast<game::Path*>(nullptr));
        Step(1, frame);
        u.view->SpawnEnd();
        u.target->SetEnabledToAttack(true);
    }

    // A tower with a TestAI and one gun on the child "Gun"; it spawns itself at its first frame.
    Tower MakeTower(engine::Vector3 position, const game::AttackStats& stats, bool autoGun = false) {
        Tower t;
        t.go = Make("Tower");
        t.go->SetActive(false);
        t.go->transform().SetPosition(position);
        t.base = t.go->AddComponent<game::StaticBase>();
        t.base->SetSide(kTowerSide);
        t.ai = t.go->AddComponent<TestAI>();
        engine::GameObject* gunObject = Make("Gun", &t.go->transform());
        t.gun = autoGun ? gunObject->AddComponent<game::AutoAttacker>() : gunObject->AddComponent<game::Attacker>();
        t.gun->Init(stats);
        t.view = MakeView(*t.go);
        t.go->SetActive(true);
        return t;
    }

    // Runs the tower's first frame and ends its spawn: AI on, rings on.
    void Spawn(Tower& t) {
        Step(1, frame);
        t.view->SpawnEnd();
    }

    static game::AttackStats Gun(float damage, float attackSpeed, float range, float aoe = 0) {
        return game::AttackStats(damage, attackSpeed, game::AttackType::ALL, game::DamageType::NORMAL, range, 0, aoe,
                                 0, 1, {}, game::TargetType::ALL);
    }

    TestView* MakeView(engine::GameObject& root) {
        engine::GameObject* model = Make("Model", &root.transform());
        return Make("View", &model->transform())->AddComponent<TestView>();
    }
};

} // namespace battle_test
