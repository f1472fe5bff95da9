#include "battle/Buff.h"
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/RangeHeatUp.h"
#include "visuals/ModelData.h"
#include "visuals/TowerVisual.h"
#include "visuals/views/ViewKit.h"

using namespace game;
using engine::Vector3;

namespace {

// The least of a tower the view needs: a static battle object with the tower's hooks.
class ThinTower : public StaticBase, public ITowerEvents {
public:
    // Set before the batch ends; the view takes its element, and with it the material, from here.
    ElementType element = ElementType::None;
    // These are public so that a test can raise them as the tower would: a sale in so many
    // seconds, an energy payment, a selection or a level-up.
    engine::Event<float> sellAction, addEnergy;
    engine::Event<bool> selectTowerAction;
    engine::Event<> onLevelUp;

    ElementType MyElement() const override { return element; }
    // Each add and remove pair only forwards to its event, so a handler the view removes is no
    // longer reached by a later raise.
    void AddSellAction(FloatHandler h) override { sellAction.Add(std::move(h)); }
    void RemoveSellAction(const FloatHandler& h) override { sellAction.Remove(h); }
    void AddAddEnergy(FloatHandler h) override { addEnergy.Add(std::move(h)); }
    void RemoveAddEnergy(const FloatHandler& h) override { addEnergy.Remove(h); }
    void AddSelectTowerAction(BoolHandler h) override { selectTowerAction.Add(std::move(h)); }
    void RemoveSelectTowerAction(const BoolHandler& h) override { selectTowerAction.Remove(h); }
    void AddOnLevelUpEvent(LevelHandler h) override { onLevelUp.Add(std::move(h)); }
    void RemoveOnLevelUpEvent(const LevelHandler& h) override { onLevelUp.Remove(h); }
    // Reports a state change without an AI, so a test can pick both the old and the new state
    // freely.
    void RaiseAiState(AIStatesEnum o, AIStatesEnum n) { AiStateChanged.Raise(o, n); }
};

// Plain pointers to parts living in the engine world; the struct owns none of them and they are
// valid only while the tower exists.
struct Tower {
    engine::GameObject* go = nullptr;
    ThinTower* base = nullptr;
    Attacker* gun = nullptr;
    TowerVisual* view = nullptr;
    engine::MeshRenderer* body = nullptr;
};

class TowerView : public views_test::ViewFixture {
protected:
    Tower MakeTower(ElementType element, float spawnTime, float aoe = 0) {
        Tower t;
        // Everything up to EndBatch is in place before the tower goes live, so the view finds its
        // gun, materials and renderers complete.
        engine.world().BeginBatch();
        t.go = Make("Tower");
        auto* target = t.go->AddComponent<UnitTarget>();
        target->Init(TargetStats(0, 100, ArmorType::NORMAL, 1, 0), ObjectType::TOWER, "Tower");
        target->SetHP(100);
        t.base = t.go->AddComponent<ThinTower>();
        t.base->element = element;
        t.base->SetSide(kTowerSide);
        t.gun = Make("Gun", &t.go->transform())->AddComponent<Attacker>();
        t.gun->Init(Gun(10, 100, 50, aoe));
        engine::GameObject* model = Make("Model", &t.go->transform());
        t.view = Make("View", &model->transform())->AddComponent<TowerVisual>();
        t.view->StealthMaterial = stealth;
        // The spawn dissolve runs from the invisible value towards the visible one, so the
        // material starts out invisible.
        t.view->StealthMaterial->SetFloat("_Stealth", TowerVisual::invisibleStealth);
        t.view->SpawnTime = spawnTime;
        // A sale dissolve takes 2 s; the sale test derives its sampling times from this.
        t.view->DeSpawnTime = 2;
        t.view->FireMaterial = fire;
        t.view->NonElementMaterial = plain;
        t.body = Make("Body", t.view->transform())->AddComponent<engine::MeshRenderer>();
        t.body->SetSharedMaterial(plain);
        // The view changes materials on the renderers in this list, so the body has to be entered
        // by hand.
        t.view->myMeshRendersForEmission.emplace_back(t.body);
        t.view->MoveTower = &Make("Turret", t.view->transform())->transform();
        engine.world().EndBatch();
        return t;
    }

    // Held by the fixture so that tests can compare materials by identity: the same pointer means
    // the same material, a different one means a copy.
    std::shared_ptr<engine::Material> stealth = std::make_shared<engine::Material>("Stealth");
    std::shared_ptr<engine::Material> fire = std::make_shared<engine::Material>("Fire");
    std::shared_ptr<engine::Material> plain = std::make_shared<engine::Material>("Plain");
};

TEST_F(TowerView, TheSpawnDissolveEndsTheSpawnAndGivesTheElementMaterial) {
    Tower t = MakeTower(ElementType::Fire, 2);
    Handshake h;
    Watch(t, h);
    Step(1); // the spawn starts at the end of the first frame
    const float start = engine::Time::time();
    // The shared pointer keeps the dissolve material readable after the renderer has moved on to
    // the fire material.
    std::shared_ptr<engine::Material> dissolve = t.body->sharedMaterial();
    ASSERT_NE(dissolve, nullptr);
    EXPECT_NE(dissolve, stealth); // a copy of its own
    EXPECT_TRUE(dissolve->IsKeywordEnabled("_Stealth"));
    EXPECT_FALSE(t.view->HpBar->gameObject()->activeSelf());
    while (engine::Time::time() - start < 1.95f) Step(1, 0.02f);
    EXPECT_EQ(h.spawnEnds, 0);
    EXPECT_GT(dissolve->GetFloat("_Stealth"), TowerVisual::visibleStealth);
    // Four frames add 0.08 s and carry the time past 2 s.
    Step(4, 0.02f);
    EXPECT_EQ(h.spawnEnds, 1);
    EXPECT_FLOAT_EQ(dissolve->GetFloat("_Stealth"), TowerVisual::visibleStealth);
    EXPECT_EQ(t.body->sharedMaterial(), fire);
    EXPECT_EQ(t.view->myElement, ElementType::Fire);
}

TEST_F(TowerView, TheSaleDissolveStartsSoThatItEndsAsTheTowerGoes) {
    Tower t = MakeTower(ElementType::None, 0.1f);
    // 0.3 s is enough for the 0.1 s spawn dissolve to finish and the plain material to come back.
    StepSeconds(0.3f, 0.02f);
    ASSERT_EQ(t.body->sharedMaterial(), plain);
    // The tower goes 10 s after this call and the dissolve takes 2 s, so it must begin at 8 s: 10
    // - 2 = 8.
    t.base->sellAction.Raise(10);
    const float sold = engine::Time::time();
    while (engine::Time::time() - sold < 7.75f) Step(1, 0.1f);
    EXPECT_EQ(t.body->sharedMaterial(), plain);
    // Half a second more brings the time to about 8.3 s, when the dissolve has started but is far
    // from done.
    Step(5, 0.1f);
    std::shared_ptr<engine::Material> dissolve = t.body->sharedMaterial();
    ASSERT_NE(dissolve, plain);
    EXPECT_TRUE(dissolve->IsKeywordEnabled("_Stealth"));
    // On a sale the value climbs towards invisible, the reverse of the spawn.
    EXPECT_LT(dissolve->GetFloat("_Stealth"), TowerVisual::invisibleStealth);
    while (engine::Time::time() - sold < 10.05f) Step(1, 0.1f);
    EXPECT_FLOAT_EQ(dissolve->GetFloat("_Stealth"), TowerVisual::invisibleStealth);
}

TEST_F(TowerView, AModelSwapDuringTheDissolveEndsTheSpawnAtOnceAndColoursTheNewModel) {
    // A 5 s dissolve is certain to be still running when the model is swapped two frames later.
    Tower t = MakeTower(ElementType::Water, 5);
    Handshake h;
    Watch(t, h);
    Step(2);
    engine::GameObject* tmpl = Make("DishModel");
    auto* data = tmpl->AddComponent<ModelData>();
    data->MoveTower = &Make("Turn", &tmpl->transform())->transform();
    data->AttackPoint = &Make("Muzzle", &tmpl->transform())->transform();
    auto* mesh = Make("Dish", &tmpl->transform())->AddComponent<engine::MeshRenderer>();
    mesh->SetSharedMaterial(plain);
    // Collects the dish renderer first; the null entry is appended afterwards, so it comes behind
    // a valid one.
    data->GetMeshrenderers();
    data->Renderers.emplace_back(nullptr); // reported, then skipped
    t.view->SetNewModel(*tmpl);
    // No frame has passed since the swap, so the spawn end was raised inside SetNewModel.
    EXPECT_EQ(h.spawnEnds, 1);
    ASSERT_NE(t.view->CurrentModel.get(), nullptr);
    EXPECT_EQ(t.view->CurrentModel->transform().parent(), t.view->transform());
    EXPECT_EQ(t.view->MoveTower->gameObject()->name, "Turn");
    // The turning part must belong to the model now in use, not to the template it came from.
    EXPECT_TRUE(t.view->MoveTower->IsChildOf(&t.view->CurrentModel->transform()));
    ASSERT_EQ(t.view->myMeshRendersForEmission.size(), 2u);
    engine::MeshRenderer* dish = t.view->myMeshRendersForEmission[0].get();
    // The emission colour is set on a material of the renderer's own; on the shared one it would
    // tint everything that uses it.
    ASSERT_TRUE(dish->hasInstanceMaterial());
    EXPECT_EQ(dish->sharedMaterial()->GetColor("_EmissionColor"), engine::Color(0, 0.463f, 1, 1));
    EXPECT_TRUE(dish->sharedMaterial()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(plain->IsKeywordEnabled("_EMISSION")); // the shared material is left alone
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "null!!!!"), 1);
    // 6 s is longer than the whole 5 s dissolve, so one still running would have raised a second
    // spawn end by now.
    StepSeconds(6);
    EXPECT_EQ(h.spawnEnds, 1); // the stopped dissolve never completes
}

TEST_F(TowerView, HeatBuffCountersShowTheirMarkerFromOneAndTheirLabelFromTwo) {
    Tower t = MakeTower(ElementType::None, 0);
    auto marker = [&](const char* name) {
        auto* s = Make(name, t.view->transform())->AddComponent<engine::SpriteRenderer>();
        // Markers and labels start hidden, so one that is active later was switched on by the
        // view.
        s->gameObject()->SetActive(false);
        return s;
    };
    auto label = [&](const char* name) {
        auto* l = Make(name, t.view->transform())->AddComponent<engine::TextMesh>();
        l->gameObject()->SetActive(false);
        return l;
    };
    t.view->DmgUpSpriteR = marker("Dmg");
    t.view->DmgCountLabel = label("DmgCount");
    t.view->AtkSpeedUpSpriteR = marker("Atk");
    t.view->RangeUpSpriteR = marker("Range");
    // The counters are keyed by the buff's type: the same key raises and lowers one count.
    const std::type_index damage = typeid(DamageHeatUp);
    t.view->CountHeatBuff(damage, +1);
    t.view->CountHeatBuff(damage, +1);
    EXPECT_TRUE(t.view->DmgUpSpriteR->gameObject()->activeSelf());
    EXPECT_TRUE(t.view->DmgCountLabel->gameObject()->activeSelf());
    EXPECT_EQ(t.view->DmgCountLabel->text, "2");
    EXPECT_FALSE(t.view->AtkSpeedUpSpriteR->gameObject()->activeSelf());
    // From two to one the marker stays and only the label goes.
    t.view->CountHeatBuff(damage, -1);
    EXPECT_TRUE(t.view->DmgUpSpriteR->gameObject()->activeSelf());
    EXPECT_FALSE(t.view->DmgCountLabel->gameObject()->activeSelf());
    t.view->CountHeatBuff(damage, -1);
    EXPECT_FALSE(t.view->DmgUpSpriteR->gameObject()->activeSelf());
    t.view->CountHeatBuff(typeid(RangeHeatUp), +1);
    EXPECT_TRUE(t.view->RangeUpSpriteR->gameObject()->activeSelf());
    t.view->CountHeatBuff(typeid(int), +1); // not a heat buff
    // The 1 left is the range buff from above; the damage count is back at 0 and the int added
    // nothing.
    EXPECT_EQ(t.view->AtkSpeedCount + t.view->DmgCount + t.view->RangeCount, 1);

    // Real buffs on the tower are counted while they last; other buffs are not.
    Buff* heat = Buff::AddBuff(*t.go, nullptr, BuffTypeOf<DamageHeatUp>(), 10.0f, 3, BuffTag::None, false, false);
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(t.view->DmgCount, 1);
    Buff::AddBuff(*t.go, nullptr, BuffTypeOf<int>(), 10.0f, 1, BuffTag::None, false, false);
    // The sum of 2 is the range count still standing plus the real damage buff.
    EXPECT_EQ(t.view->AtkSpeedCount + t.view->DmgCount + t.view->RangeCount, 2);
    // Destroyed at once, without waiting for a frame, so the count must already have dropped on
    // the next line.
    engine::DestroyImmediate(heat);
    EXPECT_EQ(t.view->DmgCount, 0);
    EXPECT_FALSE(t.view->DmgUpSpriteR->gameObject()->activeSelf());
}

TEST_F(TowerView, TheSwitchedOffSpriteFollowsChangesIntoAndOutOfTheOffState) {
    Tower t = MakeTower(ElementType::None, 0);
    auto* sprite = Make("Off", t.view->transform())->AddComponent<engine::SpriteRenderer>();
    sprite->gameObject()->SetActive(false);
    t.view->TurnedOffSprite = sprite;
    Step(1);
    using S = AIStatesEnum;
    struct Case { S from, to; bool shown; };
    // The order matters, as the sprite carries over from row to row. Attack to HomeTarget touches
    // the off state on neither side, so it changes nothing: the sprite stays shown in the second
    // row and hidden in the fifth.
    const Case cases[] = {{S::PathMoveState, S::TurnedOffState, true},  {S::AttackState, S::HomeTargetState, true},
                          {S::TurnedOffState, S::TurnedOffState, true}, {S::TurnedOffState, S::AttackState, false},
                          {S::AttackState, S::HomeTargetState, false},  {S::HomeTargetState, S::TurnedOffState, true}};
    for (const Case& c : cases) {
        t.base->RaiseAiState(c.from, c.to);
        EXPECT_EQ(sprite->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
    }
}

TEST_F(TowerView, EnergyPopUpRisesForOneSecondAndRestartsOnTheNextPayment) {
    Tower t = MakeTower(ElementType::None, 0);
    engine::GameObject* tmpl = Make("EnergyPopUp");
    // The text sits on a child of the template, so the view has to look below the root to find it.
    Make("Text", &tmpl->transform())->AddComponent<engine::TextMesh>();
    t.view->EnergyPopUpLabel = tmpl;
    Step(1);
    // A positive payment is written in green; the zero payment at the end is written in red.
    t.base->addEnergy.Raise(3);
    engine::TextMesh* label = t.view->energyLabel.get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->transform()->IsChildOf(t.view->transform()));
    EXPECT_EQ(label->text, "3");
    EXPECT_EQ(label->color, engine::Color(0, 1, 0, 1));
    StepSeconds(0.5f);
    const float halfway = label->transform()->localPosition().y;
    EXPECT_GT(halfway, 0.0f);
    // The new payment puts the label back to height 0 immediately, before any frame runs.
    t.base->addEnergy.Raise(2);
    EXPECT_FLOAT_EQ(label->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(label->text, "2");
    // 1.2 s after the first payment but only 0.7 s after the second: a timer left over from the
    // first would have hidden the label already.
    StepSeconds(0.7f);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // Now 1.1 s after the second payment, the rise is complete at a height of 10 and the label is
    // hidden.
    StepSeconds(0.4f);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(label->transform()->localPosition().y, 10.0f);
    t.base->addEnergy.Raise(0);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(label->gameObject()->activeSelf());
}

TEST_F(TowerView, SelectionLevelChangesAndTheAreaOfTheFirstGun) {
    Tower t = MakeTower(ElementType::None, 0, 2.5f);
    engine::GameObject* marker = Make("Select", t.view->transform());
    marker->SetActive(false);
    t.view->SelectObjcet = marker;
    Step(1);
    EXPECT_FLOAT_EQ(t.view->AOE, 2.5f); // read at the first frame
    t.base->selectTowerAction.Raise(true);
    EXPECT_TRUE(marker->activeSelf());
    t.base->selectTowerAction.Raise(false);
    EXPECT_FALSE(marker->activeSelf());
    // Changes the gun's area from 2.5 to 4; the level-up event raised next makes the view read it
    // again.
    t.gun->Init(Gun(10, 100, 50, 4));
    t.base->onLevelUp.Raise();
    EXPECT_FLOAT_EQ(t.view->AOE, 4.0f);
}

TEST_F(TowerView, TurnsAboutTheVerticalAt200DegreesPerSecond) {
    Tower t = MakeTower(ElementType::None, 0);
    // The target is straight behind the tower, the longest possible turn, and 3 higher, to show
    // that height does not tilt the turret.
    auto target = MakeObject<UnitVisual>("Unit", Vector3(0, 3, -10), 100, nullptr);
    StepSeconds(0.1f);
    target.base->SpawnItselfStart(kUnitSide, Vector3(0, 3, -10), static_cast<Path*>(nullptr));
    Step(3);
    target.target->SetEnabledToAttack(true);
    ASSERT_TRUE(t.gun->ReadyToFire());
    t.gun->Attack(target.target);
    engine::Transform* turret = t.view->MoveTower.get();
    StepSeconds(0.5f, 0.02f); // the 180 degrees take 0.9 s, eased
    const float turned = engine::Vector3::Angle(turret->forward(), Vector3(0, 0, 1));
    // At an even 200 degrees per second the turret would stand at exactly 100 after 0.5 s, so the
    // easing has to be ahead of that without having finished.
    EXPECT_GT(turned, 100);
    EXPECT_LT(turned, 170);
    // 0.95 s in total, just past the 0.9 s the turn takes.
    StepSeconds(0.45f, 0.02f);
    EXPECT_LT(engine::Vector3::Angle(turret->forward(), Vector3(0, 0, -1)), 0.5f);
    EXPECT_NEAR(turret->forward().y, 0, 1e-4f); // the vertical offset of the target is ignored
    EXPECT_FLOAT_EQ(target.target->HP(), 90);  // the default shot landed long before the turn ended
}

} // namespace
