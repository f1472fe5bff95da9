// The pool shows a unit's model before it switches the unit on: at the first frame of each
// life the kind's own model is on, and the last kind's model never wakes in the new life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/loop/Time.h"
#include "engine/object/SceneManager.h"
#include "level/UnitPoolSpawner.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/DefaultUnitVisual.h"
#include "visuals/UnitModelData.h"

using namespace game;

namespace {

// Stands for a kind's ability: notes every switch-on of its model.
class AbilityProbe : public engine::Component {
public:
    static std::vector<std::string>* log;
    void OnEnable() override {
        if (log) log->push_back(transform()->parent()->gameObject()->name);
    }
    template <class V> void Fields(V&) {}
};
std::vector<std::string>* AbilityProbe::log = nullptr;

class ModelSwitchTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWalk"));
        pool = UnitPoolSpawner::Link.get();
        ASSERT_NE(pool, nullptr);
        pool->DefaultUnit = MakeTemplate();
        AbilityProbe::log = &enables;
    }
    void TearDown() override { AbilityProbe::log = nullptr; }

    // A unit with a view holding two models, "Default" (shown by the template) and "Hydra".
    UnitBase* MakeTemplate() {
        engine::GameObject* root = Make("EnemyTemplate");
        root->SetActive(false);
        root->layer = 9;
        root->AddComponent<UnitTarget>()->Init(TargetStats(0, 100, ArmorType::NORMAL, 0.5f, 0), ObjectType::UNIT,
                                               "Enemy");
        auto* unit = root->AddComponent<UnitBase>();
        engine::GameObject* holder = Make("Model", &root->transform());
        auto* view = Make("View", &holder->transform())->AddComponent<DefaultUnitVisual>();
        for (const char* name : {"Default", "Hydra"}) {
            engine::GameObject* model = Make(name, view->transform());
            auto* data = model->AddComponent<UnitModelData>();
            Make("Ability", &model->transform())->AddComponent<AbilityProbe>();
            if (std::string(name) == "Default") {
                view->DefaultModel = data;
                view->CurrentModelData = data;
            } else {
                view->HydraModel = data;
                model->SetActive(false);
            }
        }
        return unit;
    }

    UnitPoolSpawner* pool = nullptr;
    std::vector<std::string> enables;
};

TEST_F(ModelSwitchTest, EachLifeStartsWithItsKindsModelOn) {
    struct Life {
        ModelEnum kind;
        const char* shown;
        const char* hidden;
    };
    const Life lives[] = {{ModelEnum::Hydra, "Hydra", "Default"},
                          {ModelEnum::Default, "Default", "Hydra"},
                          {ModelEnum::Default, "Default", "Hydra"},
                          {ModelEnum::BigHydra, "Hydra", "Default"}};
    UnitBase* first = nullptr;
    for (const Life& life : lives) {
        SCOPED_TRACE(life.shown);
        UnitStats stats;
        stats.SetStats(3, 100, 1, life.kind, nullptr, ArmorType::NORMAL, 0);
        enables.clear();
        UnitBase* u = pool->SpawnUnit(stats, nullptr, 0, 1);
        ASSERT_NE(u, nullptr);
        if (!first) first = u;
        EXPECT_EQ(u, first); // the same pooled object every life
        auto* view = u->MyModel.get();
        ASSERT_NE(view, nullptr);
        // Before the first frame of the life: only this kind's model is on, and only it woke.
        ASSERT_NE(view->CurrentModel.get(), nullptr);
        EXPECT_EQ(view->CurrentModel->name, life.shown);
        EXPECT_TRUE(view->CurrentModel->activeInHierarchy());
        EXPECT_FALSE(u->transform()->Find(std::string("Model/View/") + life.hidden)->gameObject()->activeSelf());
        EXPECT_EQ(enables, std::vector<std::string>{life.shown});
        Step(1);
        EXPECT_EQ(enables, std::vector<std::string>{life.shown});
        u->SpawnEnd();
        u->myTarget()->DieMotherFuckerDie();
        StepSeconds(DefaultUnitVisual::kDieTime + 0.1f);
        ASSERT_FALSE(u->gameObject()->activeSelf()) << "back in the pool";
    }
}

} // namespace
