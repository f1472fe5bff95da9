// The tower entity with the real tower view: the view's dissolve ends the
// tower's spawn, and the tower's sale, level changes and selection reach the view.
#include <gtest/gtest.h>

#include <memory>

#include "battle/tower/TowerKit.h"
#include "core/Element.h"
#include "engine/render/Material.h"
#include "visuals/TowerVisual.h"

using namespace game;
using namespace tower_test;

namespace {

// Checks the tower entity together with a real TowerVisual, where the other tower tests end the
// spawn by hand. The view is attached under the model before Init, and its dissolve time then
// decides when the tower counts as spawned. Selection and sale are called on the tower and checked
// through the view's marker and the life of the object.
class TowerWithView : public TowerScene {
protected:
    // Kept in the fixture because the prototype stores its address, which has to stay valid while
    // the tower runs.
    Element fire;
};

TEST_F(TowerWithView, TheViewEndsTheSpawnAndHearsTheTowersHooks) {
    engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate("Towers/TestTower");
    ASSERT_NE(tpl, nullptr);
    engine.world().BeginBatch();
    engine::GameObject* go = engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
    go->transform().SetPosition(spot->transform()->position());
    auto* view = Make("View", go->transform().Find("Model"))->AddComponent<TowerVisual>();
    view->StealthMaterial = std::make_shared<engine::Material>("Stealth");
    view->SpawnTime = 0.5f;
    view->DeSpawnTime = 1;
    engine::GameObject* marker = Make("Selected", view->transform());
    view->SelectObjcet = marker;
    auto* tower = go->GetComponent<TowerBase>();
    fire.EType = ElementType::Fire;
    // Set before Init, which hands the prototype to the tower; the view is expected to show this
    // element later.
    proto->MyElement = &fire;
    tower->Init(proto, CurrentDropAreaBonus::None);
    tower->DropAreaPosition = spot;
    engine.world().EndBatch();

    Step(1, 0.02f);
    EXPECT_EQ(tower->MyLevel, 1);
    // Level one is taken in the first frame, but the 0.5 s dissolve is still running. The 0.7 s
    // that follow take it past its end.
    EXPECT_FALSE(tower->isSpawned);
    StepSeconds(0.7f, 0.02f);
    EXPECT_TRUE(tower->isSpawned) << "the dissolve's end is the spawn end";
    EXPECT_EQ(view->myElement, ElementType::Fire);

    tower->SelectTower(true);
    EXPECT_TRUE(marker->activeSelf());
    tower->SelectTower(false);
    EXPECT_FALSE(marker->activeSelf());

    engine::Ref<engine::GameObject> alive = go;
    // The sale delay of 2 s sets the life of the object, not the view's DeSpawnTime of 1 s: it is
    // alive after 1.9 s and gone after 2.1 s.
    tower->SellTower(2);
    StepSeconds(1.9f, 0.02f);
    EXPECT_TRUE(alive);
    StepSeconds(0.2f, 0.02f);
    EXPECT_FALSE(alive);
}

} // namespace
