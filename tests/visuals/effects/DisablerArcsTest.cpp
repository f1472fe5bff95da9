// Disabler arcs: one arc per tower held by the first disabler that reaches it
// until a closer claim takes it over, removal by the tower's disable end or by
// the holder alone, and how the arcs are drawn each frame.
#include <gtest/gtest.h>

#include "visuals/effects/EffectsKit.h"
#include "engine/loop/Time.h"

using namespace game;
using namespace effects_test;

namespace {

// Stands in for a rocket-disabling unit: the manager reads only its identity and attack point.
class FakeDisabler : public engine::Component {
public:
    engine::Ref<engine::Transform> attackPoint;
};

// The same with the attack point held as an object.
class ObjectPointDisabler : public engine::Component {
public:
    engine::Ref<engine::GameObject> attackPoint;
};

class DisablerArcsTest : public EffectsFixture {
protected:
    Tower tower;
    FakeDisabler* a = nullptr;
    FakeDisabler* b = nullptr;

    void SetUp() override {
        tower = MakeTower({0, 0, 0}, Gun(10, 100, 10));
        a = Disabler("A", {3, 0, 0});
        b = Disabler("B", {0, 0, 4});
    }
    FakeDisabler* Disabler(const char* name, engine::Vector3 at) {
        engine::GameObject* go = Make(name);
        go->transform().SetPosition(at);
        auto* d = go->AddComponent<FakeDisabler>();
        d->attackPoint = &Make("AttackPoint", &go->transform())->transform();
        d->attackPoint->SetLocalPosition({0, 1, 0});
        return d;
    }
    const engine::Component* Holder() const {
        return manager->activeDisablers.empty() ? nullptr : manager->activeDisablers[0].pair->First.get();
    }
    engine::LineRenderer* Line(size_t i = 0) const { return manager->activeDisablers.at(i).line.get(); }
};

TEST_F(DisablerArcsTest, TheSameDisablerEveryPhysicsStepKeepsOneArc) {
    for (int i = 0; i < 5; ++i) {
        manager->AddRocketDisableVisual(a, tower.base, 5);
        Step(1);
    }
    EXPECT_EQ(manager->activeDisablers.size(), 1u);
    EXPECT_EQ(manager->towerDisableRenderersList.size(), 1u);
    EXPECT_TRUE(Line()->gameObject()->activeSelf());
}

TEST_F(DisablerArcsTest, TheHolderKeepsTheTowerUnlessFartherThanTheNewcomersRadius) {
    manager->AddRocketDisableVisual(a, tower.base, 5);
    engine::LineRenderer* line = Line();
    // A's attack point is sqrt(10) from the tower.
    manager->AddRocketDisableVisual(b, tower.base, 3.2f);
    EXPECT_EQ(Holder(), a);
    ASSERT_EQ(manager->activeDisablers.size(), 1u);
    manager->AddRocketDisableVisual(b, tower.base, 3.1f);
    ASSERT_EQ(manager->activeDisablers.size(), 1u);
    EXPECT_EQ(Holder(), b);
    EXPECT_EQ(Line(), line); // freed by A's arc and taken again at once
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_EQ(manager->towerDisableRenderersList.size(), 1u);
    EXPECT_EQ(manager->neededKey, nullptr);

    // A disabler whose attack point is gone cannot hold against a newcomer.
    engine::DestroyImmediate(b->attackPoint->gameObject());
    manager->AddRocketDisableVisual(a, tower.base, 0.1f);
    EXPECT_EQ(Holder(), a);
}

TEST_F(DisablerArcsTest, AnArcStartsAtTheAttackPointHoweverTheDisablerHoldsIt) {
    auto* c = Make("C")->AddComponent<ObjectPointDisabler>();
    c->attackPoint = Make("CPoint");
    c->attackPoint->transform().SetPosition({0, 2, 1});
    manager->AddRocketDisableVisual(c, tower.base, 5);
    Step(1);
    EXPECT_EQ(Line()->GetPosition(0), engine::Vector3(0, 2, 1));
}

TEST_F(DisablerArcsTest, TheDisableEndRemovesTheArcWhoeverHoldsIt) {
    manager->AddRocketDisableVisual(a, tower.base, 5);
    engine::LineRenderer* line = Line();
    // The tower's buff belongs to whichever disabler made it; its end takes the arc away.
    manager->RemoveRocketDisableVisual(nullptr, tower.base);
    EXPECT_TRUE(manager->activeDisablers.empty());
    EXPECT_FALSE(line->gameObject()->activeSelf());
    manager->RemoveRocketDisableVisual(nullptr, tower.base);
    EXPECT_TRUE(manager->activeDisablers.empty());
}

TEST_F(DisablerArcsTest, ADisablerLosingSightOfATowerTakesDownOnlyItsOwnArc) {
    manager->AddRocketDisableVisual(a, tower.base, 5);
    manager->AddRocketDisableVisual(b, tower.base, 5);
    manager->RemoveOwnRocketDisableVisual(b, tower.base);
    ASSERT_EQ(manager->activeDisablers.size(), 1u);
    EXPECT_EQ(Holder(), a);
    EXPECT_TRUE(Line()->gameObject()->activeSelf());
    manager->RemoveOwnRocketDisableVisual(a, tower.base);
    EXPECT_TRUE(manager->activeDisablers.empty());
}

TEST_F(DisablerArcsTest, ArcsFollowTheirEndsAndFlickerEveryFrame) {
    Tower second = MakeTower({10, 0, 0}, Gun(10, 100, 10));
    manager->AddRocketDisableVisual(a, tower.base, 5);
    Step(1);
    engine::LineRenderer* line = Line();
    const engine::Vector3 s(3, 1, 0), f(0, 0, 0), c = (s + f) * 0.5f + engine::Vector3(0, 7, 0);
    EXPECT_EQ(line->GetPosition(0), s);
    EXPECT_EQ(line->GetPosition(5), s * 0.25f + c * 0.5f + f * 0.25f);
    EXPECT_EQ(line->GetPosition(10), f);
    EXPECT_EQ(manager->middleDisablerPoint, c);
    EXPECT_EQ(arcMaterial->mainTextureScale(), engine::Vector2(engine::Vector3::Distance(s, f) / 5, 1));
    const engine::Color start = line->startColor, end = line->endColor;
    EXPECT_TRUE(start == engine::Color::red() || start == engine::Color::white());
    EXPECT_TRUE(end == engine::Color::green() || end == engine::Color::white());
    EXPECT_GE(line->startWidth, 1.0f);
    EXPECT_LE(line->startWidth, 9.0f);

    float offset = arcMaterial->mainTextureOffset().x;
    Step(1);
    EXPECT_NE(line->startColor, start); // red and white in turn
    EXPECT_NE(line->endColor, end);
    EXPECT_NEAR(arcMaterial->mainTextureOffset().x, offset - engine::Time::deltaTime(), 1e-5f);

    a->transform()->SetPosition({3, 0, 3}); // the arc follows the disabler
    manager->AddRocketDisableVisual(b, second.base, 20);
    offset = arcMaterial->mainTextureOffset().x;
    Step(1);
    EXPECT_EQ(line->GetPosition(0), engine::Vector3(3, 1, 3));
    // Two arcs share the material: it scrolls once per arc drawn.
    EXPECT_NEAR(arcMaterial->mainTextureOffset().x, offset - 2 * engine::Time::deltaTime(), 1e-5f);
}

} // namespace
