// References between objects, into templates, inside template copies, and between assets.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/object/World.h"

using namespace content_test;
using engine::GameObject;

namespace {

// Each test writes its own content files and then loads them, so a Write has to come before the
// load that reads it. Pointer comparisons are the heart of the checks: a reference is right only
// if it is the very object, not one with the same name or values.
class References : public ContentFixture {
protected:
    // A failed ASSERT returns from this helper only. The test goes on after a failed load, so
    // tests still assert the pointers they dereference.
    void Load(const std::string& name) {
        auto r = scenes().LoadSceneNow(name);
        ASSERT_TRUE(r.ok()) << r.message();
    }
    // Objects of the active scene by path, inactive ones included.
    GameObject* At(const std::string& path) {
        // Only roots of the active scene are searched, so objects of a template are not found
        // here. If a root has the right name but lacks the rest of the path, the loop goes on to
        // later roots of that name.
        for (engine::Transform* t : engine.world().activeScene()->roots) {
            GameObject* go = t->gameObject();
            size_t slash = path.find('/');
            // Without a slash the position is npos and substr yields the whole path, so one
            // comparison serves both forms.
            if (go->name != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return go;
            // For "Boss/Gun/Muzzle" the slash is at 4: the root must be named "Boss", and
            // "Gun/Muzzle" is looked up below it.
            if (engine::Transform* found = go->transform().Find(path.substr(slash + 1))) return found->gameObject();
        }
        return nullptr;
    }
    // Null means either that the path has no object or that the object has no Probe.
    Probe* ProbeAt(const std::string& path) {
        GameObject* go = At(path);
        return go ? go->GetComponent<Probe>() : nullptr;
    }
    // A template whose root's probe points at its own child.
    void WriteEnemy() {
        // The root gives no name, so it takes the file's name, Enemy, and the paths in its fields
        // start with that name. An instance may be called something else, yet these paths must
        // still lead into that instance.
        Write("templates/Units/Enemy.json", R"({
            "components": [{"type": "Probe", "fields": {"object": "Enemy/Gun", "probe": "Enemy/Gun",
                                                         "place": "Enemy/Gun/Muzzle"}}],
            "children": [{"name": "Gun", "components": [{"type": "Probe"}],
                          "children": [{"name": "Muzzle"}]}]})");
    }
};

} // namespace

TEST_F(References, ResolveAcrossTheTreeInAnyOrderBeforeAnyAwake) {
    // A names Leaf and Hidden before the file has reached them, and Leaf names A in return. No
    // reading order satisfies both, so all the objects must exist before references are resolved.
    Write("scenes/Tree.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {
            "object": "B/Leaf", "probe": "B/Leaf", "place": "Hidden", "objects": ["A", "B", "B/Leaf"]}}]},
        {"name": "B", "children": [{"name": "Leaf", "components": [{"type": "Probe", "fields": {"object": "A"}}]}]},
        {"name": "Hidden", "active": false}]})");
    Load("Tree");
    Probe* a = ProbeAt("A");
    Probe* leaf = ProbeAt("B/Leaf");
    ASSERT_TRUE(a && leaf);
    EXPECT_EQ(a->object.get(), At("B/Leaf"));
    EXPECT_EQ(a->probe.get(), leaf);
    // An inactive object can be the target of a reference, here through a field that holds a
    // Transform.
    EXPECT_EQ(a->place.get(), &At("Hidden")->transform());
    // The size is asserted because the next line indexes the list.
    ASSERT_EQ(a->objects.size(), 3u);
    EXPECT_EQ(a->objects[1].get(), At("B"));
    EXPECT_EQ(leaf->object.get(), At("A"));
    // Awakened in file order, each with its references already set.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake A ->Leaf", "Awake Leaf ->A"}));
}

TEST_F(References, TemplateReferencesPointAtTheTemplateWhichNeverRuns) {
    WriteEnemy();
    // The same template is given to an object field and to a component field: the first receives
    // the template's root, the second the Probe on that root.
    Write("scenes/Spawner.json", R"({"objects": [{"name": "Pool", "components": [{"type": "Probe", "fields": {
        "object": {"template": "Units/Enemy"}, "probe": {"template": "Units/Enemy"}}}]}]})");
    Load("Spawner");
    Probe* pool = ProbeAt("Pool");
    ASSERT_TRUE(pool && pool->object);
    // Loading the template by hand has to return the object the scene already refers to, not a
    // second one.
    GameObject* enemy = content().LoadTemplate("Units/Enemy");
    EXPECT_EQ(pool->object.get(), enemy);
    EXPECT_EQ(pool->probe.get(), enemy->GetComponent<Probe>());
    EXPECT_TRUE(enemy->scene()->isAsset);
    EXPECT_FALSE(enemy->GetComponent<Probe>()->awakened());
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr); // templates are not scene objects
    // Both Enemy and its Gun carry a Probe, so a template that awakened would add entries of its
    // own here.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake Pool ->Enemy"}));
}

TEST_F(References, AnInstanceReferencesItsOwnCopy) {
    WriteEnemy();
    // First and Second come from the same template, so a reference that leaked from one copy into
    // the other would show. Watcher reaches into a copy from outside, by the instance's name.
    Write("scenes/Wave.json", R"({"objects": [
        {"template": "Units/Enemy", "name": "First"},
        {"template": "Units/Enemy", "name": "Second", "transform": {"localPosition": [5, 0, 0]}},
        {"name": "Watcher", "components": [{"type": "Probe", "fields": {"object": "Second/Gun"}}]}]})");
    Load("Wave");
    GameObject* enemy = content().LoadTemplate("Units/Enemy");
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        Probe* p = ProbeAt(name);
        ASSERT_NE(p, nullptr);
        // The template wrote "Enemy/Gun", but this copy's root is First or Second, so the
        // reference must have been carried over to the copy.
        EXPECT_EQ(p->object.get(), At(std::string(name) + "/Gun"));
        EXPECT_EQ(p->probe.get(), ProbeAt(std::string(name) + "/Gun"));
        EXPECT_EQ(p->place.get(), &At(std::string(name) + "/Gun/Muzzle")->transform());
        // Copying the field's pointer unchanged would leave it at the template's Gun.
        EXPECT_NE(p->object.get(), enemy->transform().Find("Gun")->gameObject());
    }
    EXPECT_EQ(At("Second")->transform().localPosition(), engine::Vector3(5, 0, 0));
    EXPECT_EQ(ProbeAt("Watcher")->object.get(), At("Second/Gun"));

    // A copy made at run time points into itself as well.
    GameObject* third = engine::Instantiate(*enemy);
    EXPECT_EQ(third->GetComponent<Probe>()->object.get(), third->transform().Find("Gun")->gameObject());
    EXPECT_TRUE(third->GetComponent<Probe>()->awakened());
}

TEST_F(References, OverridesChangeTheCopyOnly) {
    WriteEnemy();
    // An override without a path applies to the instance's root, while a path is relative to that
    // root: "Gun", not "Boss/Gun". Object references inside the overrides are scene paths and so
    // do start with Boss or Target. Added components and children stand beside the overrides.
    Write("scenes/Boss.json", R"({"objects": [
        {"name": "Target"},
        {"template": "Units/Enemy", "name": "Boss", "components": [{"type": "AllKinds", "fields": {"count": 2}}],
         "overrides": [
            {"component": "Probe", "fields": {"object": "Target"}},
            {"path": "Gun", "active": false, "component": "Probe", "fields": {"object": "Boss"}},
            {"path": "Gun/Muzzle", "component": "Transform", "fields": {"localPosition": [0, 0, 2]}}],
         "children": [{"name": "Extra"}]}]})");
    Load("Boss");
    EXPECT_EQ(ProbeAt("Boss")->object.get(), At("Target"));
    EXPECT_EQ(ProbeAt("Boss")->probe.get(), ProbeAt("Boss/Gun")); // not overridden: still the copy's
    EXPECT_FALSE(At("Boss/Gun")->activeSelf());
    EXPECT_EQ(ProbeAt("Boss/Gun")->object.get(), At("Boss"));
    EXPECT_EQ(At("Boss/Gun/Muzzle")->transform().localPosition(), engine::Vector3(0, 0, 2));
    EXPECT_EQ(At("Boss")->GetComponent<AllKinds>()->count, 2);
    EXPECT_NE(At("Boss/Extra"), nullptr);

    // The template is checked after the overrides were applied, since writing them through to it
    // would alter later copies as well.
    GameObject* enemy = content().LoadTemplate("Units/Enemy");
    EXPECT_EQ(enemy->GetComponent<Probe>()->object.get(), enemy->transform().Find("Gun")->gameObject());
    EXPECT_TRUE(enemy->transform().Find("Gun")->gameObject()->activeSelf());
    // Awake order is file order with the instance's objects in place; the inactive Gun waits.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake Boss ->Target"}));
}

TEST_F(References, TemplatesNestAndLoadOnce) {
    WriteEnemy();
    // Two copies of Enemy inside another template show that nested copies keep their references
    // apart too.
    Write("templates/Units/Squad.json", R"({"children": [
        {"template": "Units/Enemy", "name": "Left"}, {"template": "Units/Enemy", "name": "Right"}]})");
    GameObject* squad = content().LoadTemplate("Units/Squad");
    ASSERT_NE(squad, nullptr);
    // The name comes from the last part of the template's path, as the file gives none.
    EXPECT_EQ(squad->name, "Squad");
    EXPECT_EQ(content().LoadTemplate("Units/Squad"), squad);
    EXPECT_EQ(content().TemplatePathOf(*squad), "Units/Squad");
    GameObject* right = squad->transform().Find("Right")->gameObject();
    EXPECT_TRUE(right->scene()->isAsset);
    // The copy lives in a template, but its reference is to its own Gun, not to the one in
    // Units/Enemy.
    EXPECT_EQ(right->GetComponent<Probe>()->object.get(), right->transform().Find("Gun")->gameObject());
    EXPECT_TRUE(journal().empty());
}

TEST_F(References, AssetsAreSharedLoadedOnFirstUseAndReferEachOther) {
    // first and second refer to each other, so following references without noting what is already
    // being loaded would never end.
    Write("assets/TestItem/first.json", R"({"weight": 1, "other": "second"})");
    Write("assets/TestItem/second.json", R"({"weight": 2, "other": "first"})");
    Write("assets/TestItem/broken.json", R"({"wieght": 1})"); // nobody uses it, so it is never read
    // A bare name such as "second" is looked up under the field's own type. With a folder in front
    // the type is explicit, which lets an item field hold a TestSpecialItem.
    Write("assets/TestSpecialItem/gold.json", R"({"weight": 3, "other": "TestItem/first", "bonus": 1})");
    Write("scenes/Shop.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"item": "first"}}]},
        {"name": "B", "components": [{"type": "Probe", "fields": {"item": "TestSpecialItem/gold"}}]}]})");
    Load("Shop");
    TestItem* first = ProbeAt("A")->item;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "first");
    ASSERT_NE(first->other, nullptr);
    EXPECT_EQ(first->other->name, "second");
    EXPECT_EQ(first->other->other, first);
    // The field holds a TestItem pointer, so the cast shows that the object was created as the
    // derived type.
    auto* gold = dynamic_cast<TestSpecialItem*>(ProbeAt("B")->item);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->other, first);
    // Loading by C++ type and loading by type name both return the objects the scene already uses.
    EXPECT_EQ(content().LoadAsset<TestItem>("first"), first);
    EXPECT_EQ(content().LoadAsset("TestItem", "second"), first->other);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(References, AFailedAssetLeavesNothingHalfLoaded) {
    // Only second is faulty, with text where a number belongs, and it is reached through first.
    // The failure therefore has to travel back to an asset that is valid by itself.
    Write("assets/TestItem/first.json", R"({"weight": 1, "other": "second"})");
    Write("assets/TestItem/second.json", R"({"weight": "heavy", "other": "first"})");
    EXPECT_EQ(content().LoadAsset<TestItem>("first"), nullptr);
    // Fixing the file afterwards loads both afresh: no copy of 'first' was kept pointing at a dead 'second'.
    Write("assets/TestItem/second.json", R"({"weight": 2, "other": "first"})");
    TestItem* first = content().LoadAsset<TestItem>("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->other->other, first);
    // The count covers the whole test, so an extra error from the second attempt would show here.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(References, AFailedAssetTakesTheTemplatesItLoadedWithIt) {
    Write("templates/Models/Hero.json", R"({"components": [{"type": "Probe", "fields": {"item": "hero"}}]})");
    // The model stands before the bad weight, and the template refers back to hero. Keeping the
    // template after the failure would leave its Probe with a reference to an asset that is gone.
    Write("assets/TestItem/hero.json", R"({"model": {"template": "Models/Hero"}, "weight": "heavy"})");
    EXPECT_EQ(content().LoadAsset<TestItem>("hero"), nullptr);
    // The template pointed at the failed asset, so it is gone too.
    EXPECT_EQ(engine.world().assetScene()->rootCount(), 0);

    Write("assets/TestItem/hero.json", R"({"model": {"template": "Models/Hero"}, "weight": 80})");
    TestItem* hero = content().LoadAsset<TestItem>("hero");
    ASSERT_TRUE(hero && hero->model);
    EXPECT_EQ(hero->model->GetComponent<Probe>()->item, hero);
    // Exactly one root means that the second attempt loaded the template once and nothing remained
    // from the first.
    EXPECT_EQ(engine.world().assetScene()->rootCount(), 1);
}
