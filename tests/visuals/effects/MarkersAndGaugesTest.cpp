// Status markers over units and gauges over towers: one per owner and kind,
// idempotent adds and removes, pools that are reused and only grow, and
// owners destroyed while they carry an effect.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/StaticBase.h"
#include "visuals/effects/EffectsKit.h"

using namespace game;
using namespace effects_test;

namespace {

// Drives the effects manager's add, set and remove calls on units and towers, then reads its
// in-use maps and free stacks to see where each effect went. A table of marker kinds wraps each
// kind's calls and containers, so one test body can cover burn, desolation, stun and fear. An
// effect is taken from its stack or made, entered in the map and hung under its owner; a removal
// sends it back to the stack under the manager. Several tests act between Destroy and the next
// Step, while the dying object can still be passed to calls.
struct MarkerKind {
    const char* name;
    std::function<void(EffectsVisualManager&, ITarget*)> add;
    std::function<void(EffectsVisualManager&, ITarget*)> remove;
    std::function<size_t(EffectsVisualManager&)> inUse;
    std::function<size_t(EffectsVisualManager&)> free;
    // Null when the target has no entry, and also when its entry refers to an object that is gone.
    std::function<engine::GameObject*(EffectsVisualManager&, ITarget*)> marker;
    bool onView;                 // hangs under the view's object, else under the attack point
    engine::Vector3 offset;      // from the attack point (world) or the view (local)
};

// Table and Stack are pointers to data members, deduced because each kind has containers of its
// own types. The lambdas copy these pointers, so a row stays usable after this call returns and
// works on whichever manager it is given.
template <class Table, class Stack> MarkerKind Kind(const char* name, void (EffectsVisualManager::*add)(ITarget*),
                                                             void (EffectsVisualManager::*remove)(ITarget*), Table table,
                                                             Stack stack, bool onView, engine::Vector3 offset) {
    return {name,
            [add](EffectsVisualManager& m, ITarget* t) { (m.*add)(t); },
            [remove](EffectsVisualManager& m, ITarget* t) { (m.*remove)(t); },
            [table](EffectsVisualManager& m) { return (m.*table).size(); },
            [stack](EffectsVisualManager& m) { return (m.*stack).size(); },
            [table](EffectsVisualManager& m, ITarget* t) -> engine::GameObject* {
                auto it = (m.*table).find(engine::Ref<ITarget>(t));
                return it != (m.*table).end() && it->second ? it->second->gameObject() : nullptr;
            },
            onView,
            offset};
}

// Built once and shared by the tests. That works because the rows hold member pointers and no
// manager, target or marker from a particular test.
const std::vector<MarkerKind>& Kinds() {
    using M = EffectsVisualManager;
    static const std::vector<MarkerKind> kinds = {
        Kind("burn", &M::AddBurn, &M::RemoveBurn, &M::BurnEffectsInUse, &M::FreeBurnEffect, false,
                               {0, 2, 0}),
        Kind("desolation", &M::AddDesol, &M::RemoveDesol, &M::DesolEffectsInUse, &M::FreeDesolEffect,
                                false, {0, 0, 0}),
        Kind("stun", &M::AddStunVisual, &M::RemoveStunVisual, &M::StunEffectsInUse, &M::FreeStunEffect,
                               true, {0, 0, 0}),
        Kind("fear", &M::AddFearVisual, &M::RemoveFearVisual, &M::FearEffectsInUse, &M::FreeFearEffect,
                               true, {0, 2, 0}),
    };
    return kinds;
}

class MarkersTest : public EffectsFixture {};

TEST_F(MarkersTest, OneMarkerPerTargetAndKindAddedAndRemovedIdempotently) {
    // Away from the origin, so a marker left at its bare offset in world space would fail the
    // position check.
    Unit a = SpawnedUnit("A", {1, 0, 2});
    for (const MarkerKind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        k.add(*manager, a.target);
        k.add(*manager, a.target); // a second source (a module and the stun skill): still one marker
        ASSERT_EQ(k.inUse(*manager), 1u);
        engine::GameObject* marker = k.marker(*manager, a.target);
        ASSERT_TRUE(marker);
        EXPECT_TRUE(marker->activeInHierarchy());
        engine::Transform* anchor = k.onView ? a.view->transform() : a.target->AttackPoint();
        EXPECT_EQ(marker->transform().parent(), anchor);
        // A marker on the view is checked by its local position, the others by world position.
        // Burn, for example, must be 2 above the attack point in world space, whatever that
        // point's own rotation or scale.
        if (k.onView) EXPECT_EQ(marker->transform().localPosition(), k.offset);
        else EXPECT_EQ(marker->transform().position(), anchor->position() + k.offset);

        k.remove(*manager, a.target); // the first removal takes it away, whoever added it
        EXPECT_EQ(k.inUse(*manager), 0u);
        EXPECT_FALSE(marker->activeSelf());
        // Back under the manager, the pooled marker no longer shares the fate of the unit it hung
        // on.
        EXPECT_EQ(marker->transform().parent(), manager->transform());
        EXPECT_EQ(k.free(*manager), 1u);
        // A repeated removal must not push again: the same marker twice on the stack could later
        // be handed to two targets.
        k.remove(*manager, a.target);
        EXPECT_EQ(k.free(*manager), 1u);

        k.add(*manager, a.target); // taken from the free stack, not made again
        EXPECT_EQ(k.marker(*manager, a.target), marker);
        EXPECT_EQ(k.free(*manager), 0u);
        k.remove(*manager, a.target);
    }
    // Every kind has shown a marker above, so a sum of 4 means exactly one each, despite three
    // adds per kind. The markers are inactive by now and still count.
    EXPECT_EQ(CountMade<BurnEffectVisual>() + CountMade<DesolEffectVisual>() + CountMade<StunEffectVisual>() +
                  CountMade<FearEffectVisual>(),
              4);
}

TEST_F(MarkersTest, PoolGrowsToTheMostInUseAtOnceAndGivesTheLastReturnedFirst) {
    Unit a = SpawnedUnit("A", {0, 0, 0}), b = SpawnedUnit("B", {3, 0, 0}), c = SpawnedUnit("C", {6, 0, 0});
    for (Unit* u : {&a, &b, &c}) manager->AddBurn(u->target);
    EXPECT_EQ(CountMade<BurnEffectVisual>(), 3);
    // Read before the removals, since the entry that leads to the marker goes with them.
    engine::GameObject* markerOfB = manager->BurnEffectsInUse.at(engine::Ref<ITarget>(b.target))->gameObject();
    // B is returned last, so its marker lies on top of the stack. C, added next, must get B's
    // marker and not its own old one.
    for (Unit* u : {&a, &c, &b}) manager->RemoveBurn(u->target);
    EXPECT_EQ(manager->FreeBurnEffect.size(), 3u); // never shrinks
    manager->AddBurn(c.target);
    EXPECT_EQ(manager->BurnEffectsInUse.at(engine::Ref<ITarget>(c.target))->gameObject(), markerOfB);
    manager->AddBurn(a.target);
    EXPECT_EQ(CountMade<BurnEffectVisual>(), 3);
}

// A marker hangs under its target, so it goes with a destroyed target; its entry must go too,
// for every kind, without touching the dead target.
TEST_F(MarkersTest, MarkersOfADestroyedTargetLeaveNoEntryBehind) {
    for (const MarkerKind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        Unit doomed = SpawnedUnit("Doomed", {0, 0, 0});
        k.add(*manager, doomed.target);
        // Counted after the add, which may itself have taken a marker off the stack.
        const size_t freeBefore = k.free(*manager);
        // The carrier's buffs end while it is being destroyed: the remove comes in that frame.
        engine::Destroy(doomed.go);
        k.remove(*manager, doomed.target);
        EXPECT_EQ(k.inUse(*manager), 0u);
        EXPECT_EQ(k.free(*manager), freeBefore); // the marker dies with its target: not pushed back
        // Lets the destruction finish, so the next add runs with the old marker really gone.
        Step(1);
        Unit next = SpawnedUnit("Next", {2, 0, 0});
        k.add(*manager, next.target); // a new marker, since the old one is gone
        ASSERT_TRUE(k.marker(*manager, next.target));
        EXPECT_TRUE(k.marker(*manager, next.target)->activeInHierarchy());
        k.remove(*manager, next.target);
    }
}

TEST_F(MarkersTest, RemovalsAfterTheManagerIsGoneDoNothing) {
    Unit a = SpawnedUnit("A", {0, 0, 0});
    Tower t = MakeTower({5, 0, 0}, Gun(10, 100, 10));
    manager->AddStunVisual(a.target);
    manager->AddCharge(t.base);
    // The manager stays callable until the step at the end, which is why the removals below can
    // still go through the pointer.
    engine::Destroy(manager->gameObject());
    EXPECT_EQ(EffectsVisualManager::Link(), nullptr); // callers find no manager
    manager->RemoveStunVisual(a.target);             // a buff ending during the same teardown
    manager->RemoveCharge(t.base);
    // This tower never had an energy gauge, so the call also covers a missing entry.
    manager->RemoveEnergyOnHit(t.base);
    // The entry is still there: the removal returned before touching the map or moving the marker
    // under a dying parent.
    EXPECT_EQ(manager->StunEffectsInUse.size(), 1u);
    Step(1);
}

TEST_F(MarkersTest, TheFirstManagerKeepsTheLink) {
    EXPECT_EQ(EffectsVisualManager::Link(), manager);
    auto* second = Make("Effects 2")->AddComponent<EffectsVisualManager>();
    EXPECT_EQ(EffectsVisualManager::Link(), manager);
    // The second manager is gone after a step; until then it exists beside the first without
    // taking the link.
    Step(1);
    EXPECT_EQ(engine::FindObjectsOfType<EffectsVisualManager>().size(), 1u);
    (void)second;
}

class GaugesTest : public EffectsFixture {
protected:
    Tower tower;
    void SetUp() override { tower = MakeTower({4, 0, 1}, Gun(10, 100, 10)); }
    // Looks the tower up afresh at each call, so a test sees null as soon as the entry is removed.
    EnergyOnHitVisualEffect* Gauge() {
        auto it = manager->EnergyOnHitEffectsInUse.find(engine::Ref<StaticBase>(tower.base));
        return it == manager->EnergyOnHitEffectsInUse.end() ? nullptr : it->second.get();
    }
    ChargeVisual* Charge() {
        auto it = manager->ChargeEffectsInUse.find(engine::Ref<StaticBase>(tower.base));
        return it == manager->ChargeEffectsInUse.end() ? nullptr : it->second.get();
    }
};

TEST_F(GaugesTest, EnergyGaugeFillsAndFlashesOncePerPayout) {
    // No add comes first: setting a value makes the gauge when the tower has none. The width is 4
    // times the value, so 0.5 gives 2, while the height stays 0.64.
    manager->SetEnergyOnHitEffect(tower.base, 0.5f);
    EnergyOnHitVisualEffect* g = Gauge();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->transform()->parent(), tower.base->transform());
    EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(1.4f, 1, -2.2f));
    EXPECT_EQ(g->foreground->size, engine::Vector2(2, 0.64f));
    EXPECT_FALSE(g->tweener.IsActive()); // filling does not flash

    manager->SetEnergyOnHitEffect(tower.base, 0.2f); // a payout: the bar drops
    EXPECT_EQ(g->foreground->size, engine::Vector2(0.8f, 0.64f));
    EXPECT_TRUE(g->tweener.IsActive());
    // A copy of the handle, to tell a flash that runs on from one started anew.
    const engine::Tween flash = g->tweener;
    StepSeconds(0.1f);
    manager->SetEnergyOnHitEffect(tower.base, 0.0f); // a second drop within the flash
    EXPECT_TRUE(g->tweener == flash);
    StepSeconds(0.1f);
    // The flash is 0.2 s into its rise. Had the second drop restarted it, it would be only 0.1 s
    // in and dimmer.
    EXPECT_GT(g->glow->color.a, 0.8f); // up over 0.25 s
    StepSeconds(0.35f);
    EXPECT_FALSE(g->tweener.IsActive()); // down over the next 0.25 s
    EXPECT_NEAR(g->glow->color.a, 0.0f, 1e-4f);

    // Values above 1 are held at the full bar: 1.7 gives a width of 4, not 6.8.
    manager->SetEnergyOnHitEffect(tower.base, 1.7f);
    EXPECT_EQ(g->foreground->size, engine::Vector2(4, 0.64f));
    EXPECT_EQ(Gauge(), g); // one gauge per tower
}

TEST_F(GaugesTest, EnergyGaugeGoesBackToThePoolAtTheSaleAndIsReused) {
    manager->SetEnergyOnHitEffect(tower.base, 0.3f);
    EnergyOnHitVisualEffect* g = Gauge();
    manager->RemoveEnergyOnHit(tower.base);
    EXPECT_EQ(Gauge(), nullptr);
    EXPECT_FALSE(g->gameObject()->activeSelf());
    EXPECT_EQ(g->transform()->parent(), manager->transform());
    // The second removal finds no entry and pushes nothing, so the stack holds the gauge once.
    manager->RemoveEnergyOnHit(tower.base);
    EXPECT_EQ(manager->FreeEnergyOnHitEffects.size(), 1u);
    Tower other = MakeTower({9, 0, 0}, Gun(10, 100, 10));
    // The first value for another tower takes the pooled gauge, which is why the count of gauges
    // stays at 1.
    manager->SetEnergyOnHitEffect(other.base, 0.1f);
    EXPECT_EQ(manager->EnergyOnHitEffectsInUse.at(engine::Ref<StaticBase>(other.base)).get(), g);
    EXPECT_EQ(CountMade<EnergyOnHitVisualEffect>(), 1);
}

TEST_F(GaugesTest, ChargeGaugeShowsWholePercentsFromZero) {
    // Unlike the energy gauge, this one comes only from an add; a value alone does not make it.
    manager->SetChargeValue(tower.base, 40); // no gauge yet: nothing
    EXPECT_EQ(Charge(), nullptr);
    manager->AddCharge(tower.base);
    ChargeVisual* c = Charge();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text->text, "0%");
    EXPECT_EQ(c->transform()->parent(), tower.base->transform());
    EXPECT_EQ(c->transform()->localPosition(), engine::Vector3(2.28f, 4.01f, 0.38f));
    // The fraction is cut off, not rounded: 66.7 shows as 66, where rounding would give 67.
    manager->SetChargeValue(tower.base, 66.7f);
    EXPECT_EQ(c->text->text, "66%");
    // Detached by hand, so the parent check below proves that the add attaches it again.
    c->transform()->SetParent(nullptr);
    manager->AddCharge(tower.base); // a second charge buff: the same gauge, back to 0 and re-attached
    EXPECT_EQ(Charge(), c);
    EXPECT_EQ(c->text->text, "0%");
    EXPECT_EQ(c->transform()->parent(), tower.base->transform());
    manager->RemoveCharge(tower.base);
    manager->RemoveCharge(tower.base);
    EXPECT_EQ(manager->FreeChargeEffect.size(), 1u);
    // With the entry gone the value goes nowhere. The pooled gauge keeps the 0% of the last add
    // instead of showing 50%.
    manager->SetChargeValue(tower.base, 50);
    EXPECT_EQ(c->text->text, "0%");
}

TEST_F(GaugesTest, GaugeOfADestroyedTowerIsDroppedNotPooled) {
    manager->AddCharge(tower.base);
    manager->SetEnergyOnHitEffect(tower.base, 0.5f);
    // The gauges hang under the tower and die with it. The removals in this same frame must drop
    // the entries without pooling them, or a later add could be handed a dead gauge.
    engine::Destroy(tower.go);
    manager->RemoveCharge(tower.base);
    manager->RemoveEnergyOnHit(tower.base);
    EXPECT_TRUE(manager->ChargeEffectsInUse.empty());
    EXPECT_TRUE(manager->EnergyOnHitEffectsInUse.empty());
    EXPECT_TRUE(manager->FreeChargeEffect.empty());
    EXPECT_TRUE(manager->FreeEnergyOnHitEffects.empty());
    Step(1);
    EXPECT_EQ(CountMade<ChargeVisual>(), 0);
}

TEST_F(GaugesTest, CritLabelsRiseAndFadeEachFromItsOwnCall) {
    Unit a = SpawnedUnit("A", {0, 1, 0});
    manager->ShowCrit(a.view->gameObject());
    // The first label's start is noted before the unit moves, as its end position is measured from
    // here.
    const engine::Vector3 first = a.view->transform()->position();
    ASSERT_EQ(CountMade<engine::TextMesh>(), 1);
    StepSeconds(0.5f);
    a.go->transform().SetPosition({5, 1, 0}); // the label does not follow the view
    manager->ShowCrit(a.view->gameObject());
    const engine::Vector3 second = a.view->transform()->position();
    std::vector<engine::TextMesh*> labels;
    // Keeps the labels that hang under the manager. The checks below need them in the order of
    // their calls, the older one at index 0.
    for (engine::TextMesh* t : engine::FindObjectsOfType<engine::TextMesh>())
        if (t->transform()->parent() == manager->transform()) labels.push_back(t);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->text, "crit!");
    EXPECT_EQ(labels[1]->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(labels[1]->transform()->position(), second + engine::Vector3(0, 3, 0));
    // Now 2.1 s after the first call and 1.6 s after the second, so one label is finished and the
    // other still rising. Over its 2 s a label climbs from 3 to 5.5 above the view's position at
    // the call.
    StepSeconds(1.6f); // the first is done 2 s after its call
    EXPECT_FALSE(labels[0]->gameObject()->activeSelf());
    EXPECT_EQ(labels[0]->transform()->position(), first + engine::Vector3(0, 5.5f, 0));
    EXPECT_NEAR(labels[0]->color.a, 0, 1e-4f);
    EXPECT_TRUE(labels[1]->gameObject()->activeSelf());
    EXPECT_EQ(manager->FreeTexts.size(), 1u);
    // The second label is now 2.1 s old and joins the first on the stack.
    StepSeconds(0.5f);
    EXPECT_EQ(manager->FreeTexts.size(), 2u);
    manager->ShowCrit(a.view->gameObject()); // reused
    EXPECT_EQ(manager->FreeTexts.size(), 1u);
}

} // namespace
