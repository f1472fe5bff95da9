/*
 * Checks when a slow buff swaps an enemy's mesh material and when the swap is undone. The fixture
 * builds one unit whose view has two models sharing the same two materials, so a test tells tinted
 * from untinted by comparing pointers. Buffs go on the unit's object, not on the view, and end
 * either by running frames past their duration or by being destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/Buff.h"
#include "engine/object/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "modules/Burn.h"
#include "modules/SlowOnHit.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/views/ViewKit.h"

using namespace game;
using engine::Vector3;

namespace {

class SlowTint : public views_test::ViewFixture {
protected:
    void SetUp() override {
        unit = MakeObject<DefaultUnitVisual>("Enemy", Vector3(0, 0, 0), 100, nullptr, [&](DefaultUnitVisual& v) {
            v.DefaultModel = Model(v, "Default");
            v.FastModel = Model(v, "Fast");
        });
        unit.view->ActivateModel(ModelEnum::Default);
    }

    // Builds a hidden model with one mesh child, the renderer that Shown reads. Nothing shows
    // until ActivateModel picks a model, which SetUp does last.
    UnitModelData* Model(DefaultUnitVisual& v, const char* name) {
        engine::GameObject* go = Make(name, v.transform());
        auto* data = go->AddComponent<UnitModelData>();
        data->myRenderers.emplace_back(Make("Mesh", &go->transform())->AddComponent<engine::MeshRenderer>());
        data->DefaultMaterial = normal;
        data->SlowMaterial = slow;
        go->SetActive(false);
        return data;
    }
    static const std::shared_ptr<engine::Material>& Shown(UnitModelData* model) {
        return model->myRenderers[0]->sharedMaterial();
    }
    Buff* Add(BuffTypeId type, float duration) {
        return Buff::AddBuff(*unit.go, nullptr, type, duration, 1, BuffTag::None, false, false);
    }

    std::shared_ptr<engine::Material> normal = std::make_shared<engine::Material>("Normal");
    std::shared_ptr<engine::Material> slow = std::make_shared<engine::Material>("Slow");
    views_test::Unit<DefaultUnitVisual> unit;
};

TEST_F(SlowTint, OnlySlowsTintTheModelUntilTheyEnd) {
    UnitModelData* model = unit.view->DefaultModel.get();
    Add(BuffTypeOf<Burn>(), 1);
    EXPECT_NE(Shown(model), slow) << "a burn is no slow";

    Buff* buff = Add(BuffTypeOf<SlowOnHit>(), 0.1f);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(Shown(model), slow);
    // Ten frames of 0.02 s outlast the 0.1 s slow, while the 1 s burn is still on.
    StepSeconds(0.2f, 0.02f);
    EXPECT_EQ(Shown(model), normal);
}

TEST_F(SlowTint, TheFirstOfTwoOverlappingSlowsToEndRemovesTheTint) {
    UnitModelData* model = unit.view->DefaultModel.get();
    // Two slows side by side (a negative stack count always adds).
    Buff* first = Buff::AddBuff(*unit.go, nullptr, BuffTypeOf<SlowOnHit>(), 5, -1, BuffTag::None, false, false);
    Buff* second = Buff::AddBuff(*unit.go, nullptr, BuffTypeOf<SlowOnHit>(), 5, -1, BuffTag::None, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Shown(model), slow);
    // Ended by hand, so one frame later the other slow still has nearly 5 s left.
    engine::Destroy(first);
    Step(1, 0.02f);
    EXPECT_EQ(Shown(model), normal);
}

TEST_F(SlowTint, TheEndRestoresTheModelShownThen) {
    UnitModelData* before = unit.view->DefaultModel.get();
    Add(BuffTypeOf<SlowOnHit>(), 0.1f);
    // The model changes while the slow runs, so its end must act on the current model, not on the
    // one tinted at the start.
    unit.view->ActivateModel(ModelEnum::Fast);
    UnitModelData* after = unit.view->FastModel.get();
    StepSeconds(0.2f, 0.02f);
    EXPECT_EQ(Shown(after), normal);
    EXPECT_EQ(Shown(before), slow) << "the hidden model keeps what it had";
}

TEST_F(SlowTint, AViewGoneBeforeTheSlowEndsIsLeftAlone) {
    Add(BuffTypeOf<SlowOnHit>(), 0.1f);
    engine::Destroy(unit.view);
    StepSeconds(0.2f, 0.02f);
    // Reaching this line is the result: the slow's time ran out after the view was destroyed,
    // without a crash.
    SUCCEED();
}

} // namespace
