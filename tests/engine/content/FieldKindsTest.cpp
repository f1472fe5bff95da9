// Every field kind read from a scene file, written back, and read again.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/Json.h"
#include "engine/object/World.h"

using namespace content_test;
using engine::Json;

namespace {

// Serves as input and as the expected output, so each value has the form the writer gives it:
// defaults such as "steps": [] are spelled out, and an asset carries its type only where that
// differs from the field's, as "TestSpecialItem/crown" does in a list of TestItem. The value of
// "big" does not fit in 32 bits, so a field read through an int would show.
const char* const kAllFields = R"({
  "flag": true, "count": -7, "big": 1000000000000, "ratio": 0.25, "precise": 0.1, "label": "héllo \"world\"",
  "mode": "Fly", "size": [2, 3.5], "offset": [1, -2, 3.5], "turn": [0, 90, 0], "tint": [1, 0.5, 0.25, 0.75],
  "values": [1.5, -2, 0.1], "triple": [1, 2, 3], "modes": ["Run", "Idle"], "points": [[1, 2, 3], [0, 0, -1]],
  "switches": [true, false, true], "colors": [[0, 0, 0, 1], [1, 1, 1, 0.5]],
  "stat": {"level": 1, "amount": 0, "steps": []},
  "stats": [{"level": 2, "amount": 0.5, "steps": [1, 2]}, {"level": 3, "amount": -1, "steps": []}],
  "target": "Root/Child", "probe": "Root/Child", "prefab": {"template": "Bits/Gem"},
  "item": "sword", "special": "crown", "items": ["sword", "TestSpecialItem/crown", null]
})";

// Root has AllKinds as its first component, which is where FieldsOf looks, and a child with a
// Probe for "target" and "probe" to point at. The child is listed after the component, so those
// paths point forward in the file.
std::string SceneWith(const std::string& fields) {
    return R"({"objects": [{"name": "Root", "components": [{"type": "AllKinds", "fields": )" + fields +
           R"(}], "children": [{"name": "Child", "components": [{"type": "Probe"}]}]}]})";
}

class FieldKinds : public ContentFixture {
protected:
    // The scenes refer to these files by name, so they must exist before Load. A template's name
    // keeps its subfolder: templates/Bits/Gem.json is "Bits/Gem".
    void SetUp() override {
        Write("assets/TestItem/sword.json", R"({"weight": 2.5})");
        Write("assets/TestSpecialItem/crown.json", R"({"weight": 1, "bonus": 3})");
        Write("templates/Bits/Gem.json", R"({"components": [{"type": "Probe"}]})");
    }
    // Returns null if Root or its component is missing, so callers assert on the result before
    // using it. The load itself is checked with EXPECT because ASSERT works only in functions that
    // return void.
    AllKinds* Load(const std::string& scene, const std::string& text) {
        Write("scenes/" + scene + ".json", text);
        auto r = scenes().LoadSceneNow(scene);
        EXPECT_TRUE(r.ok()) << r.message();
        // From here on this name hides the fixture's root, the path of the content folder.
        engine::GameObject* root = engine::GameObject::Find("Root");
        return root ? root->GetComponent<AllKinds>() : nullptr;
    }
    // Returns a copy, so the caller can erase keys without touching the scene they came from.
    static Json FieldsOf(const Json& scene) { return scene["objects"][0]["components"][0]["fields"]; }
};

} // namespace

TEST_F(FieldKinds, EveryKindIsReadIntoTheComponent) {
    AllKinds* k = Load("Kinds", SceneWith(kAllFields));
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    EXPECT_EQ(k->big, 1000000000000);
    EXPECT_EQ(k->ratio, 0.25f);
    // Exact comparison works because the parser and the compiler both round 0.1 to the same
    // nearest double.
    EXPECT_EQ(k->precise, 0.1);
    EXPECT_EQ(k->label, "héllo \"world\"");
    EXPECT_EQ(k->mode, Mode::Fly);
    EXPECT_EQ(k->size, engine::Vector2(2, 3.5f));
    EXPECT_EQ(k->offset, engine::Vector3(1, -2, 3.5f));
    EXPECT_EQ(k->turn, engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(k->tint, engine::Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(k->values, (std::vector<float>{1.5f, -2.0f, 0.1f}));
    EXPECT_EQ(k->triple, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(k->modes, (std::vector<Mode>{Mode::Run, Mode::Idle}));
    ASSERT_EQ(k->points.size(), 2u);
    EXPECT_EQ(k->points[1], engine::Vector3(0, 0, -1));
    EXPECT_EQ(k->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(k->colors[1], engine::Color(1, 1, 1, 0.5f));
    EXPECT_EQ(k->stat.level, 1);
    ASSERT_EQ(k->stats.size(), 2u);
    EXPECT_EQ(k->stats[0].steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(k->stats[1].amount, -1.0f);

    engine::GameObject* child = engine::GameObject::Find("Root/Child");
    // The same path fills both fields; the field's type decides whether it gets the object or the
    // Probe on it.
    EXPECT_EQ(k->target.get(), child);
    EXPECT_EQ(k->probe.get(), child->GetComponent<Probe>());
    ASSERT_TRUE(k->prefab);
    // A template reference leads to an object in a scene marked isAsset, and to the very object
    // LoadTemplate returns, so the template is shared and not copied for the field.
    EXPECT_TRUE(k->prefab->scene()->isAsset);
    EXPECT_EQ(k->prefab.get(), content().LoadTemplate("Bits/Gem"));

    ASSERT_NE(k->item, nullptr);
    EXPECT_EQ(k->item->name, "sword");
    EXPECT_EQ(k->item->weight, 2.5f);
    ASSERT_NE(k->special, nullptr);
    EXPECT_EQ(k->special->bonus, 3);
    // The list holds the same pointers as the single fields, so an asset is loaded once however
    // often it is named, and null keeps its place in the list.
    EXPECT_EQ(k->items, (std::vector<TestItem*>{k->item, k->special, nullptr}));
}

TEST_F(FieldKinds, WrittenFieldsEqualTheFileAndReadBackTheSame) {
    AllKinds* k = Load("Kinds", SceneWith(kAllFields));
    ASSERT_NE(k, nullptr);
    Json written = engine::WriteScene(*engine.world().activeScene(), &content());
    Json expected = Json::parse(kAllFields);
    Json fields = FieldsOf(written);
    // Euler angles come back from the quaternion, equal within float noise.
    Json turn = fields["turn"];
    EXPECT_NEAR(turn[1].get<double>(), 90.0, 1e-3);
    // The rotation was checked with a tolerance above, so it is taken out of both sides before the
    // exact comparison.
    fields.erase("turn");
    expected.erase("turn");
    // This also fixes how floats are written: the 0.1 in "values" is stored as a float, which
    // widened to a double is about 0.1000000015 and would not equal the 0.1 in the file.
    EXPECT_EQ(fields, expected) << fields.dump(1);

    // Reading what was written and writing it again changes nothing.
    AllKinds* k2 = Load("Again", written.dump());
    ASSERT_NE(k2, nullptr);
    // Compares the whole scene this time, rotation included, so the written form has to be stable
    // after one pass.
    EXPECT_EQ(engine::WriteScene(*engine.world().activeScene(), &content()), written);
    EXPECT_EQ(k2->turn, engine::Quaternion::Euler(0, 90, 0));
}

TEST_F(FieldKinds, ObjectSettingsAndOtherAcceptedForms) {
    Write("scenes/Forms.json", R"({"objects": [
        {"name": "Root", "active": false, "layer": 9, "tag": "Player",
         "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 0, 90], "localScale": [2, 2, 2]},
         "components": [{"type": "AllKinds", "enabled": false,
                         "fields": {"tint": "#ff8000", "colors": [[1, 0, 0], "#00ff0080"], "target": null}}]}]})");
    auto r = scenes().LoadSceneNow("Forms");
    ASSERT_TRUE(r.ok()) << r.message();
    engine::Scene* s = engine.world().activeScene();
    ASSERT_EQ(s->rootCount(), 1);
    // Root is loaded inactive, so it is taken from the scene's root list rather than looked up by
    // name.
    engine::GameObject* root = s->roots[0]->gameObject();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->transform().localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(root->transform().localRotation(), engine::Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(root->transform().localScale(), engine::Vector3(2, 2, 2));
    auto* k = root->GetComponent<AllKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->enabled());
    // "#ff8000" splits into pairs: ff is 255 and gives 1, 80 is 128 and gives 128/255, about
    // 0.502, and 00 gives 0. Without a fourth pair alpha is 1, as it is for the three-number form
    // below.
    EXPECT_EQ(k->tint, engine::Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(k->colors[0], engine::Color(1, 0, 0, 1));
    // With eight digits the last pair is alpha, here 128/255 again.
    EXPECT_EQ(k->colors[1], engine::Color(0, 1, 0, 128 / 255.0f));
    EXPECT_FALSE(k->target);
    EXPECT_FALSE(k->awakened()); // an inactive object is not awakened by the load
}

TEST_F(FieldKinds, AnAssetWritesBackItsNameFlagsAndFields) {
    // Replaces the file from SetUp before anything has loaded it; a loaded asset stays in memory,
    // so a later write would go unseen.
    Write("assets/TestSpecialItem/crown.json",
          R"({"hideFlags": "DontSave", "weight": 1.5, "other": "TestItem/sword", "bonus": 3})");
    auto* crown = content().LoadAsset<TestSpecialItem>("crown");
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->hideFlags, engine::HideFlags::DontSave);
    // The file gives neither "name" nor "model", yet both are written, the name taken from the
    // file's own. "TestItem/sword" comes back as "sword", since the asset's type is the one the
    // field declares.
    EXPECT_EQ(engine::WriteAsset(*crown, &content()),
              Json::parse(R"({"name": "crown", "hideFlags": "DontSave", "model": null, "weight": 1.5,
                              "other": "sword", "bonus": 3})"));
}
