// The tower-side abilities on the tower test level: the rocket disabler (rocket towers
// only, spawned ones only, renewed while seen, level-up, a buff from elsewhere, a sale)
// and the kill disabler (5 s on the last tower gun, never on escape, once per life,
// refreshed, a sale, a switched-off model).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Buff.h"
#include "battle/FSMAI.h"
#include "battle/RocketDisabler.h"
#include "battle/TowerDisableOnKill.h"
#include "battle/tower/TowerKit.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "visuals/EffectsVisualManager.h"

using namespace game;
using namespace tower_test;

namespace {

// Checks when the two disablers switch a tower off and when it comes back, by reading the state of
// the tower's AI and the buffs on its object. The fixture builds towers under chosen basis names,
// because the name decides whether the rocket disabler takes them, and then adds a disabler zone
// or a pooled unit with the kill ability. A buff's kind is a type given to BuffTypeOf; the empty
// struct is a kind that neither ability uses, standing for a buff from elsewhere. Arcs are checked
// through an effects manager, made before the disable it has to show.
struct SelfDisable {};

class TowerAbilityTest : public TowerScene {
protected:
    // Frame length in seconds: 100 steps are 2 s and 300 steps are 6 s.
    static constexpr float kStep = 0.02f;

    // A tower of a basis named `basisName`, placed at `position` off the spot, first frame run.
    Built BuildAs(const std::string& basisName, engine::Vector3 position, bool appear = true) {
        // The figures are copied from the scene's basis, so towers built here differ from it in
        // name only.
        auto b = std::make_unique<Basis>();
        b->name = b->Name = basisName;
        b->BaseDamage = basis.BaseDamage;
        b->BaseAttackSpeed = basis.BaseAttackSpeed;
        b->BaseRange = basis.BaseRange;
        b->BaseLevelUpCost = basis.BaseLevelUpCost;
        b->BaseDmgInc = basis.BaseDmgInc;
        b->BaseASInc = basis.BaseASInc;
        b->BaseRangeInc = basis.BaseRangeInc;
        Prototype* own = Make("Prototype " + basisName)->AddComponent<Prototype>();
        own->PrototypeId = "prototype_" + basisName;
        own->MyBasis = b.get();
        bases_.push_back(std::move(b));
        // Build takes no arguments and works from proto, so the new prototype stands in for that
        // one call and the old one is put back.
        Prototype* saved = proto;
        proto = own;
        Built built = Build();
        proto = saved;
        built.tower->DropAreaPosition = nullptr;
        built.tower->transform()->SetPosition(position);
        // Without appear the tower gets a frame but its spawn stays open until the test calls
        // SpawnEnd on its view.
        if (appear) Appear(built);
        else Step(1, kStep);
        return built;
    }

    // A rocket disabler of a watcher capsule of radius 4 on the towers' side.
    RocketDisabler* MakeDisabler(engine::Vector3 position) {
        engine::GameObject* go = Make("Disabler");
        // Kept inactive until the watcher and the attack point are set, so the disabler does not
        // start half wired.
        go->SetActive(false);
        go->transform().SetPosition(position);
        // The zone is a child, so a test that moves the disabler moves the capsule with it.
        engine::GameObject* zone = Make("Zone", &go->transform());
        auto* capsule = zone->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 4;
        capsule->height = 8;
        auto* watcher = zone->AddComponent<SimpleWatcher>();
        watcher->Side = 1;
        auto* d = go->AddComponent<RocketDisabler>();
        d->watcher = watcher;
        d->attackPoint = go;
        go->SetActive(true);
        return d;
    }

    // A unit from the pool carrying the kill disabler on a child.
    UnitBase* KillDisablerUnit(TowerDisableOnKill** ability = nullptr) {
        UnitBase* u = TakeOutUnit();
        // A unit that comes back from the pool still has the ability child of its earlier life;
        // adding another would give it two.
        TowerDisableOnKill* a = u->GetComponentInChildren<TowerDisableOnKill>(true);
        if (!a) {
            a = Make("Ability", u->transform())->AddComponent<TowerDisableOnKill>();
            Step(1, kStep); // its first frame
        }
        if (ability) *ability = a;
        return u;
    }

    // Reads the AI and not the buffs, because the two can differ: a sold tower has no disable buff
    // left and is still off. The tower's AI must be an FSMAI, since the cast is not checked.
    static bool Off(const Built& b) {
        return dynamic_cast<FSMAI*>(b.tower->MyAI())->GetAiState() == AIStatesEnum::TurnedOffState;
    }
    // Buffs are components of the tower's object, told apart by BuffType. T serves as a label
    // only, and the size of the result shows whether renewals piled up.
    template <class T> static std::vector<Buff*> BuffsOf(const Built& b) {
        std::vector<Buff*> out;
        for (Buff* buff : b.tower->gameObject()->GetComponents<Buff>())
            if (buff->BuffType == BuffTypeOf<T>()) out.push_back(buff);
        return out;
    }
    // The gun is passed as the attacker, which is how the ability finds the tower to disable.
    static void KillWith(UnitBase* u, const Built& b) {
        u->GetComponent<UnitTarget>()->TakeDamage(1000, DamageType::NORMAL, ElementType::None, b.gun);
    }

    // The battle's effects manager with an arc line template.
    EffectsVisualManager* MakeEffects() {
        engine::GameObject* templates = Make("Templates");
        // The inactive parent keeps the template itself out of the scene's active lines.
        templates->SetActive(false);
        auto* arc = Make("Arc", &templates->transform())->AddComponent<engine::LineRenderer>();
        arc->SetPositionCount(EffectsVisualManager::kArcPoints);
        engine::GameObject* go = Make("Effects");
        go->SetActive(false);
        auto* fx = go->AddComponent<EffectsVisualManager>();
        fx->TowerDisablePrefab = arc->gameObject();
        go->SetActive(true);
        return fx;
    }
    // In a pair, First is the component that disables and Second is the tower it holds, so the
    // result names who holds this tower.
    static std::vector<const engine::Component*> ArcHolders(const EffectsVisualManager& fx, const Built& b) {
        std::vector<const engine::Component*> out;
        for (const auto& arc : fx.activeDisablers)
            if (arc.pair && arc.pair->Second.get() == b.tower) out.push_back(arc.pair->First.get());
        return out;
    }
    // Counts lines that are switched on, not the length of the list: a line kept in the list but
    // switched off counts as gone.
    static int ActiveLines(const EffectsVisualManager& fx) {
        int n = 0;
        for (const auto& line : fx.towerDisableRenderersList)
            if (line && line->gameObject()->activeSelf()) ++n;
        return n;
    }

    // Owns what BuildAs made. The prototypes were given bare pointers to these, so nothing may be
    // taken out during a test; growth of the vector does not move the objects.
    std::vector<std::unique_ptr<Basis>> bases_;
};

TEST_F(TowerAbilityTest, TheDisablersArcLastsAsLongAsItsDisable) {
    EffectsVisualManager* fx = MakeEffects();
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    RocketDisabler* d = MakeDisabler({2, 0, 0});
    Step(5, kStep);
    EXPECT_EQ(ArcHolders(*fx, rocket), (std::vector<const engine::Component*>{d}));
    EXPECT_EQ(ActiveLines(*fx), 1);
    // The tower was 2 from the centre of a zone of radius 4; now it is about 100 away.
    d->transform()->SetPosition({100, 0, 0});
    Step(3, kStep);
    EXPECT_TRUE(ArcHolders(*fx, rocket).empty());
    EXPECT_EQ(ActiveLines(*fx), 0);
}

// Under a switch-off from elsewhere the disabler adds no buff of its own, so no buff end would take its arc down.
TEST_F(TowerAbilityTest, ADisablersArcGoesWhenItLosesTheTowerOrIsSwitchedOff) {
    EffectsVisualManager* fx = MakeEffects();
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    // Lasts 100 s, far longer than the test, so the tower is under a foreign control buff
    // throughout.
    ASSERT_NE(Buff::AddBuff(static_cast<Base*>(rocket.tower), rocket.tower, BuffTypeOf<SelfDisable>(), 100, 1,
                            BuffTag::Control, false, false),
              nullptr);
    RocketDisabler* d = MakeDisabler({2, 0, 0});
    Step(5, kStep);
    ASSERT_EQ(ArcHolders(*fx, rocket).size(), 1u);
    ASSERT_TRUE(BuffsOf<RocketDisabler>(rocket).empty());
    d->transform()->SetPosition({100, 0, 0});
    Step(3, kStep);
    EXPECT_TRUE(ArcHolders(*fx, rocket).empty()) << "left the zone";

    d->transform()->SetPosition({2, 0, 0});
    Step(3, kStep);
    ASSERT_EQ(ArcHolders(*fx, rocket).size(), 1u);
    d->gameObject()->SetActive(false);
    // No step comes before this check: switching the disabler off must take the arc down in the
    // same call.
    EXPECT_TRUE(ArcHolders(*fx, rocket).empty()) << "switched off";
    EXPECT_EQ(ActiveLines(*fx), 0);
}

TEST_F(TowerAbilityTest, AKillDisableShowsAShortArc) {
    EffectsVisualManager* fx = MakeEffects();
    Built tower = BuildAs("Gatling", {0, 0, 0});
    KillWith(KillDisablerUnit(), tower);
    // The arc is there as soon as the killing damage returns.
    EXPECT_EQ(ActiveLines(*fx), 1);
    StepSeconds(0.3f, kStep);
    EXPECT_EQ(ActiveLines(*fx), 0);
    EXPECT_TRUE(Off(tower)); // the arc is short, the switch-off is not
}

TEST_F(TowerAbilityTest, ARocketTowerStaysOffWhileSeenAndComesBackWithinTwoSteps) {
    // The longer name counts as a rocket tower too, so the match is not on "Rocket" alone.
    Built rocket = BuildAs("RocketPremium", {0, 0, 0});
    ASSERT_FALSE(Off(rocket));
    RocketDisabler* d = MakeDisabler({2, 0, 0});
    Step(2, kStep);
    EXPECT_TRUE(Off(rocket));
    EXPECT_FLOAT_EQ(d->colliderRadius, 4);
    // For 2 s the disable is renewed again and again, and the tower must still end up with one
    // buff, not a pile of them.
    Step(100, kStep);
    EXPECT_TRUE(Off(rocket));
    ASSERT_EQ(BuffsOf<RocketDisabler>(rocket).size(), 1u);
    EXPECT_EQ(BuffsOf<RocketDisabler>(rocket)[0]->MyTag, BuffTag::Control);

    d->transform()->SetPosition({100, 0, 0});
    Step(3, kStep);
    EXPECT_FALSE(Off(rocket));
    EXPECT_TRUE(BuffsOf<RocketDisabler>(rocket).empty());
}

TEST_F(TowerAbilityTest, TwoDisablersSeeingOneTowerGiveItOneBuff) {
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    MakeDisabler({2, 0, 0});
    RocketDisabler* second = MakeDisabler({-2, 0, 0});
    Step(10, kStep);
    EXPECT_EQ(BuffsOf<RocketDisabler>(rocket).size(), 1u);
    EXPECT_TRUE(Off(rocket));
    second->gameObject()->SetActive(false);
    Step(10, kStep);
    EXPECT_TRUE(Off(rocket)) << "the first still holds it";
}

TEST_F(TowerAbilityTest, OnlySpawnedRocketTowersAreDisabled) {
    Built gatling = BuildAs("Gatling", {0, 0, 0});
    Built building = BuildAs("Rocket", {0, 0, 2}, false);
    // Both towers are about 1.4 from this point, well inside the radius of 4, so distance cannot
    // be why one is spared.
    MakeDisabler({1, 0, 1});
    Step(20, kStep);
    EXPECT_FALSE(Off(gatling));
    EXPECT_TRUE(BuffsOf<RocketDisabler>(gatling).empty());
    EXPECT_TRUE(BuffsOf<RocketDisabler>(building).empty());
    // The building already stands in the zone, so it has to be picked up on finishing its spawn,
    // without a new entry.
    building.view->SpawnEnd();
    Step(3, kStep);
    EXPECT_EQ(BuffsOf<RocketDisabler>(building).size(), 1u);
    EXPECT_TRUE(Off(building));
}

TEST_F(TowerAbilityTest, AControlBuffFromElsewhereIsOnlyProlonged) {
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    // 0.05 s is two and a half frames, while the test runs 20 frames, or 0.4 s. The buff can
    // outlive that only if the disabler renews it. It switches nothing off by itself.
    Buff* self = Buff::AddBuff(static_cast<Base*>(rocket.tower), rocket.tower, BuffTypeOf<SelfDisable>(), 0.05f, 1,
                               BuffTag::Control, false, false);
    ASSERT_NE(self, nullptr);
    // The reference turns empty when the buff is destroyed, which a plain pointer could not show.
    engine::Ref<Buff> held(self);
    MakeDisabler({2, 0, 0});
    Step(20, kStep);
    EXPECT_TRUE(held) << "kept alive by the renewals";
    EXPECT_TRUE(BuffsOf<RocketDisabler>(rocket).empty());
    EXPECT_FALSE(Off(rocket)) << "no second switch-off";
}

TEST_F(TowerAbilityTest, ALevelUpEndsTheDisableUntilTheNextStepWithoutPilingUpHandlers) {
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    // The count before the disable is the baseline: one more while a disable lasts, also after it
    // was replaced, and the same again once it ends.
    const size_t handlers = rocket.tower->OnLevelUpEvent.Count();
    RocketDisabler* d = MakeDisabler({2, 0, 0});
    Step(10, kStep);
    ASSERT_TRUE(Off(rocket));
    EXPECT_EQ(rocket.tower->OnLevelUpEvent.Count(), handlers + 1);
    engine::Ref<Buff> first(BuffsOf<RocketDisabler>(rocket).at(0));
    // The level-up ends the first buff while the disabler still sees the tower, so a second one
    // follows within the next steps.
    rocket.tower->LevelUp();
    ASSERT_EQ(rocket.tower->MyLevel, 2);
    Step(3, kStep);
    EXPECT_FALSE(first);
    EXPECT_EQ(BuffsOf<RocketDisabler>(rocket).size(), 1u); // renewed by the next step
    EXPECT_TRUE(Off(rocket)) << "the old buff's end must not switch it on under the new one";
    EXPECT_EQ(rocket.tower->OnLevelUpEvent.Count(), handlers + 1);
    d->transform()->SetPosition({100, 0, 0});
    Step(3, kStep);
    EXPECT_FALSE(Off(rocket));
    EXPECT_EQ(rocket.tower->OnLevelUpEvent.Count(), handlers);
}

TEST_F(TowerAbilityTest, ASoldTowerStaysOffWhenItsRocketDisableEnds) {
    Built rocket = BuildAs("Rocket", {0, 0, 0});
    MakeDisabler({2, 0, 0});
    Step(5, kStep);
    ASSERT_TRUE(Off(rocket));
    rocket.tower->SellTower(45);
    UnitBase* u = TakeOutUnit(); // walks through the tower's range
    (void)u;
    // The disabler stays in place for these 6 s, so the buff ends because the tower was sold, not
    // because it was lost from sight. That end must not switch the gun back on while a unit
    // passes.
    Step(300, kStep);
    EXPECT_TRUE(BuffsOf<RocketDisabler>(rocket).empty());
    EXPECT_TRUE(Off(rocket));
    EXPECT_TRUE(rocket.view->shots.empty());
}

TEST_F(TowerAbilityTest, AKillSwitchesTheLastTowerOffForFiveSeconds) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    UnitBase* u = KillDisablerUnit();
    KillWith(u, tower);
    ASSERT_EQ(BuffsOf<TowerDisableOnKill>(tower).size(), 1u);
    EXPECT_EQ(BuffsOf<TowerDisableOnKill>(tower)[0]->MyTag, BuffTag::Control);
    EXPECT_TRUE(Off(tower));
    // The two waits bracket the 5 s: off at 4.9 s, on again at 5.1 s.
    StepSeconds(4.9f, kStep);
    EXPECT_TRUE(Off(tower));
    StepSeconds(0.2f, kStep);
    EXPECT_FALSE(Off(tower));
    EXPECT_TRUE(BuffsOf<TowerDisableOnKill>(tower).empty());
}

TEST_F(TowerAbilityTest, LeavingThroughTheExitDisablesNothing) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    UnitBase* u = KillDisablerUnit();
    // One point of damage leaves the unit alive but records the gun, so the exit does have a tower
    // it could wrongly disable.
    u->GetComponent<UnitTarget>()->TakeDamage(1, DamageType::NORMAL, ElementType::None, tower.gun);
    ASSERT_EQ(u->GetComponent<UnitTarget>()->LastAttacker.get(), tower.gun);
    u->DieOnReachedTheExit();
    Step(2, kStep);
    EXPECT_TRUE(BuffsOf<TowerDisableOnKill>(tower).empty());
    EXPECT_FALSE(Off(tower));
}

// A pooled unit: each life arms the ability once, and no life reaches back to the gun of an earlier one.
TEST_F(TowerAbilityTest, EachLifeOfAPooledUnitDisablesAtMostOnceAndOnlyForItsOwnKiller) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    UnitBase* u = KillDisablerUnit();
    KillWith(u, tower);
    EXPECT_EQ(BuffsOf<TowerDisableOnKill>(tower).size(), 1u);
    u->DieEnd(); // back to the pool
    // Longer than the 5 s disable, so any buff seen later belongs to a later life.
    StepSeconds(5.2f, kStep);
    ASSERT_FALSE(Off(tower));

    UnitBase* again = KillDisablerUnit();
    // The same object must come back, or the test would say nothing about what survives in the
    // pool.
    ASSERT_EQ(again, u);
    again->GetComponent<UnitTarget>()->DieMotherFuckerDie(); // no tower hit it in this life
    Step(1, kStep);
    EXPECT_TRUE(BuffsOf<TowerDisableOnKill>(tower).empty());
    again->DieEnd();

    UnitBase* third = KillDisablerUnit();
    ASSERT_EQ(third, u);
    KillWith(third, tower);
    EXPECT_EQ(BuffsOf<TowerDisableOnKill>(tower).size(), 1u);
    EXPECT_TRUE(Off(tower));
}

TEST_F(TowerAbilityTest, ASecondKillRefreshesTheDisableToFiveSeconds) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    UnitBase* first = KillDisablerUnit();
    UnitBase* second = KillDisablerUnit();
    KillWith(first, tower);
    StepSeconds(3, kStep);
    ASSERT_EQ(BuffsOf<TowerDisableOnKill>(tower).size(), 1u);
    // Duration counts down: 5 s less the 3 s gone is 2, with two and a half frames of tolerance.
    EXPECT_NEAR(BuffsOf<TowerDisableOnKill>(tower)[0]->Duration, 2, 0.05);
    KillWith(second, tower);
    ASSERT_EQ(BuffsOf<TowerDisableOnKill>(tower).size(), 1u);
    // The second kill sets the time back to 5; adding it to the rest would give 7.
    EXPECT_FLOAT_EQ(BuffsOf<TowerDisableOnKill>(tower)[0]->Duration, 5);
    // This is 7.9 s after the first kill, when the first disable alone would have been over.
    StepSeconds(4.9f, kStep);
    EXPECT_TRUE(Off(tower));
}

TEST_F(TowerAbilityTest, ASoldTowerStaysOffWhenItsKillDisableEnds) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    KillWith(KillDisablerUnit(), tower);
    ASSERT_TRUE(Off(tower));
    tower.tower->SellTower(45);
    // Outlasts the 5 s, so the buff's end has come and gone without waking the sold tower.
    StepSeconds(6, kStep);
    EXPECT_TRUE(Off(tower));
    EXPECT_FALSE(tower.tower->isSpawned);
}

TEST_F(TowerAbilityTest, AKillDisablerWhoseModelIsSwitchedOffDisablesNothing) {
    Built tower = BuildAs("Gatling", {0, 0, 0});
    TowerDisableOnKill* ability = nullptr;
    UnitBase* u = KillDisablerUnit(&ability);
    // Only the ability's child goes inactive; the unit itself stays active and is killed by the
    // gun as usual.
    ability->gameObject()->SetActive(false);
    KillWith(u, tower);
    EXPECT_TRUE(BuffsOf<TowerDisableOnKill>(tower).empty());
    EXPECT_FALSE(Off(tower));
}

} // namespace
