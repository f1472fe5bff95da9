#pragma once
// The on-hit battle: the tower test level with a tower that stands still (its
// spawn never ends, so it never fires), pooled units taken out onto the path,
// test modules listed in the registry, and the hooks of a module set run by
// hand with the tower, a unit, the hit's damage and its modifier.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/Movement.h"
#include "battle/SimpleWatcher.h"
#include "battle/UnitTarget.h"
#include "battle/tower/TowerKit.h"
#include "engine/physics/CapsuleCollider.h"
#include "modules/ModuleFamilies.h"
#include "visuals/AOEBurnVisual.h"
#include "visuals/EffectMarkers.h"
#include "visuals/EffectsVisualManager.h"

namespace onhit_test {

class OnHitBattle : public tower_test::TowerScene {
protected:
    static constexpr float kStep = 0.02f; // one physics step per frame

    void SetUp() override {
        TowerScene::SetUp();
        if (db) db->MyModules.clear();
        tower = Build().tower;
        Step(1, kStep); // level 1; the spawn stays open
        ASSERT_NE(tower, nullptr);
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
    template <class T> static int Buffs(game::UnitBase* u) {
        int n = 0;
        for (game::Buff* b : u->gameObject()->GetComponents<game::Buff>())
            if (b->BuffType == game::BuffTypeOf<T>()) ++n;
        return n;
    }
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
    std::vector<std::unique_ptr<game::ModulePrototype>> owned_;
    float bankAtStart_ = 0;
};

} // namespace onhit_test
