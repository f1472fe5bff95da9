/*
 * Checks how objects are cloned and how a transform behaves when its parent changes. A test
 * component exposes its editor fields to a visitor, and cloning carries those over, redirecting
 * references inside the cloned tree to the clone and leaving outside ones alone. Templates kept in
 * the asset scene stay dormant while their clones come alive in the active scene.
 */
#include <gtest/gtest.h>

#include "engine/util/Math.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Turret : public Component {
public:
    float range = 1.0f;
    std::vector<int> levels;
    Ref<Transform> muzzle;        // inside the tree: remapped
    Ref<GameObject> outside;      // outside the tree: kept
    std::vector<Ref<GameObject>> parts;
    int runtimeOnly = 0;          // not an editor field: not copied
    bool awakeSawMuzzle = false;
    // The flag is not passed to the visitor, so a true value in a clone can come only from the
    // clone's own Awake having found `muzzle` already set.
    void Awake() override { awakeSawMuzzle = static_cast<bool>(muzzle); }
    // The visitor receives a name and a reference for each field, so one list serves any visitor
    // type. A field missing from the list keeps its default in a clone.
    template <class V> void Fields(V& v) {
        v("range", range);
        v("levels", levels);
        v("muzzle", muzzle);
        v("outside", outside);
        v("parts", parts);
    }
};

class Instantiation : public testing_support::EngineFixture {};

TEST_F(Instantiation, CopiesEditorFieldsAndRemapsInternalReferences) {
    auto* world = Make("world");
    auto* tmpl = Make("Tower");
    auto* head = Make("Head", &tmpl->transform());
    auto* muzzle = Make("Muzzle", &head->transform());
    muzzle->transform().SetLocalPosition({0, 1, 2});
    auto* t = tmpl->AddComponent<Turret>();
    t->range = 7.5f;
    t->levels = {1, 2, 3};
    t->muzzle = &muzzle->transform();
    t->outside = world;
    t->parts = {head, world};
    t->runtimeOnly = 42;
    t->SetEnabled(false);

    // Cloning a component clones the whole object tree around it and returns the counterpart of
    // that component.
    Turret* copy = Instantiate(*t, nullptr, false);
    ASSERT_NE(copy, nullptr);
    GameObject* root = copy->gameObject();
    EXPECT_NE(root, tmpl);
    EXPECT_EQ(root->name, "Tower(Clone)");
    EXPECT_FLOAT_EQ(copy->range, 7.5f);
    EXPECT_EQ(copy->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->runtimeOnly, 0);
    EXPECT_FALSE(copy->enabled());
    Transform* copiedMuzzle = root->transform().Find("Head/Muzzle");
    ASSERT_NE(copiedMuzzle, nullptr);
    EXPECT_EQ(copy->muzzle.get(), copiedMuzzle);
    EXPECT_EQ(copiedMuzzle->localPosition(), Vector3(0, 1, 2));
    EXPECT_EQ(copy->outside.get(), world);
    // Vector elements are remapped one by one: Head is inside the tree and becomes the copied
    // Head, while world is outside and stays.
    EXPECT_EQ(copy->parts[0].get(), copiedMuzzle->parent()->gameObject());
    EXPECT_EQ(copy->parts[1].get(), world);
    EXPECT_TRUE(copy->awakeSawMuzzle) << "Awake runs after every field is set";
}

TEST_F(Instantiation, TemplatesInTheAssetSceneNeverRun) {
    World& w = engine.world();
    auto* tmpl = w.CreateObject("Unit", nullptr, w.assetScene());
    auto* t = tmpl->AddComponent<Turret>();
    EXPECT_FALSE(t->awakened());
    EXPECT_EQ(GameObject::Find("Unit"), nullptr);
    auto* parent = Make("pool");
    parent->transform().SetPosition({10, 0, 0});
    // With false the local position (0, 0, 0) is kept under a parent at x 10, so the copy lands at
    // world x 10.
    GameObject* copy = Instantiate(*tmpl, &parent->transform(), false);
    EXPECT_TRUE(copy->GetComponent<Turret>()->awakened());
    EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(copy->scene(), w.activeScene());
    // A full frame would run a pending Start, so the template must still be unstarted afterwards.
    Step(1);
    EXPECT_FALSE(t->started());
}

TEST_F(Instantiation, TransformHierarchyKeepsOrResetsTheWorldPose) {
    auto* parent = Make("parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = Make("child");
    child->transform().SetPosition({5, 0, 0});
    // With true the world pose is kept and the local one recomputed: the offset (4, -2, -3) is
    // turned back and halved to (1.5, -1, 2).
    child->transform().SetParent(&parent->transform(), true);
    EXPECT_EQ(child->transform().position(), Vector3(5, 0, 0));
    EXPECT_EQ(parent->transform().TransformPoint(child->transform().localPosition()), Vector3(5, 0, 0));
    // With false the local values stay and, with no parent, become the world values.
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(child->transform().position(), child->transform().localPosition());
    // forward of a 90-degree yaw is +x
    EXPECT_EQ(parent->transform().forward(), Vector3(1, 0, 0));
}

} // namespace
