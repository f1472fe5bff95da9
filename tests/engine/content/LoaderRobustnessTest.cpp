// The loader under hostile content: a field whose own loader raises, links out of the
// content folder, deep nesting and very many objects. Each gives its problem and leaves
// nothing half-loaded behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ContentFixture.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Register.h"
#include "engine/object/World.h"
#include "support/TempDir.h"

using namespace content_test;

namespace {

// A field type whose loader raises, as a damaged sound file might.
struct Exploding {
    std::string name; // written back by name
    // Reached through shared_ptr fields such as part. Only "boom" raises, so a test picks the
    // outcome by the name it writes.
    static std::shared_ptr<Exploding> Load(const std::string& name) {
        if (name == "boom") throw std::runtime_error("the file for 'boom' is damaged");
        return std::make_shared<Exploding>();
    }
};

// Pairs a field that can raise with a reference to another asset, so that a failed load may have
// more to take back than the item itself.
class ExplodingItem : public engine::Asset {
public:
    std::shared_ptr<Exploding> part;
    TestItem* other = nullptr;
    template <class V> void Fields(V& v) {
        v("part", part);
        v("other", other);
    }
};

class ExplodingHolder : public engine::Component {
public:
    std::shared_ptr<Exploding> part;
    template <class V> void Fields(V& v) { v("part", part); }
};

class LoaderRobustness : public ContentFixture {
protected:
    // The base constructor has already registered the shared types and set the root; these two
    // types serve the tests in this file alone.
    LoaderRobustness() {
        engine::RegisterAsset<ExplodingItem>("ExplodingItem");
        engine::RegisterComponent<ExplodingHolder>("ExplodingHolder");
    }

    // {"children": [{"children": [... depth levels ...]}]}
    static std::string Nested(int depth) {
        // Nested(2) gives two objects named "n", one inside the other, around an innermost {}. A
        // depth of d therefore makes a chain of d + 1 objects, counting the template's root.
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        text += "{}";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    }
};

} // namespace

TEST_F(LoaderRobustness, ARaisingFieldFailsItsRoundAndTheNextLoadsWork) {
    Write("assets/TestItem/fine.json", "{}");
    Write("assets/ExplodingItem/bad.json", R"({"other": "fine", "part": "boom"})");
    Write("assets/ExplodingItem/good.json", R"({"other": "fine", "part": "calm"})");

    std::vector<std::string> problems;
    EXPECT_EQ(content().LoadAsset("ExplodingItem", "bad", problems), nullptr);
    // The exception's own text ends up behind the file and the field, so a raising loader is
    // reported like other bad values and does not escape from LoadAsset.
    EXPECT_EQ(problems, (std::vector<std::string>{Path("assets/ExplodingItem/bad.json") +
                                                  ": field 'part': cannot be read: the file for 'boom' is damaged"}));
    // The failed round took what it made with it, and the depth count is back at the top.
    auto* good = content().LoadAsset<ExplodingItem>("good");
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->other, nullptr);
    // A second try still gives null, so the first failure left no half-made asset to be handed
    // out.
    EXPECT_EQ(content().LoadAsset<ExplodingItem>("bad"), nullptr);

    Write("scenes/Boom.json", R"({"objects": [{"name": "Root", "components": [{"type": "ExplodingHolder", "fields": {"part": "boom"}}]}]})");
    auto r = scenes().LoadSceneNow("Boom");
    // In a scene the message also names the object, and the component in front of the field.
    EXPECT_EQ(r.problems, (std::vector<std::string>{Path("scenes/Boom.json") +
                                                    ": object 'Root', field 'ExplodingHolder.part': cannot be read: "
                                                    "the file for 'boom' is damaged"}));
    // Root is valid apart from that one field, yet it must not be there: one problem drops the
    // whole scene.
    EXPECT_EQ(engine::GameObject::Find("Root"), nullptr);
}

TEST_F(LoaderRobustness, FilesThatResolveOutsideTheContentFolderAreRefused) {
    // Holds the real files away from the content root; only links to them are placed inside it.
    testing_support::TempDir outside;
    std::filesystem::create_directories(outside.path() / "Units");
    { std::ofstream(outside / "Units/Spy.json") << R"({"name": "Spy"})"; }
    { std::ofstream(outside / "item.json") << "{}"; }
    { std::ofstream(outside / "Scene.json") << R"({"objects": []})"; }
    // Making a link does not create its parent folder, and no Write has run yet in this test to do
    // so.
    std::filesystem::create_directories(Path("templates"));
    std::filesystem::create_directories(Path("assets/TestItem"));
    std::filesystem::create_directories(Path("scenes"));
    // Covers three kinds of link: a whole folder, a single asset and a scene. Names such as
    // "Units/Spy" look ordinary, so only resolving the path shows where the file really is.
    std::filesystem::create_directory_symlink(outside.path() / "Units", Path("templates/Units"));
    std::filesystem::create_symlink(outside / "item.json", Path("assets/TestItem/stolen.json"));
    std::filesystem::create_symlink(outside / "Scene.json", Path("scenes/Away.json"));
    // A link that stays inside is fine.
    Write("templates/Real.json", R"({"name": "Real"})");
    std::filesystem::create_symlink(Path("templates/Real.json"), Path("templates/Alias.json"));

    // Both loads below append to this one list, so the expected problems stand in the order of the
    // calls; the scene load returns a list of its own.
    std::vector<std::string> problems;
    EXPECT_EQ(content().LoadTemplate("Units/Spy", problems), nullptr);
    EXPECT_EQ(content().LoadAsset("TestItem", "stolen", problems), nullptr);
    auto r = scenes().LoadSceneNow("Away");
    EXPECT_FALSE(r.ok());
    const std::vector<std::string> expected = {
        Path("templates/Units/Spy.json") + ": resolves to " + (outside / "Units/Spy.json").string() +
            ", outside the content folder; refused",
        Path("assets/TestItem/stolen.json") + ": resolves to " + (outside / "item.json").string() +
            ", outside the content folder; refused"};
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(r.problems, (std::vector<std::string>{Path("scenes/Away.json") + ": resolves to " +
                                                    (outside / "Scene.json").string() +
                                                    ", outside the content folder; refused"}));
    EXPECT_NE(content().LoadTemplate("Alias"), nullptr);
}

TEST_F(LoaderRobustness, ChildrenNestOnlySoDeep) {
    // The message expected below spells out 64, so a change to kMaxDepth has to be made in that
    // text too.
    const int limit = engine::ObjectBuilder::kMaxDepth;
    // A depth of limit - 1 gives a chain of exactly `limit` objects, the longest accepted. The
    // loop's first case adds one more object and must fail, which pins the limit from both sides.
    Write("templates/Deepest.json", Nested(limit - 1));
    EXPECT_NE(content().LoadTemplate("Deepest"), nullptr);

    // Far deeper than any stack holds without the limit, under the sanitizers too.
    for (int depth : {limit, 5000}) {
        SCOPED_TRACE(depth);
        const std::string name = "Deep" + std::to_string(depth);
        Write("templates/" + name + ".json", Nested(depth));
        std::vector<std::string> problems;
        EXPECT_EQ(content().LoadTemplate(name, problems), nullptr);
        // One problem in all, even at 5000 levels: the enclosing objects do not each add a report
        // of their own.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("field 'children': children nest deeper than 64 levels"), std::string::npos)
            << problems[0];
    }
}

TEST_F(LoaderRobustness, ASceneOfVeryManyRootObjectsLoadsAndUnloadsWhole) {
    // Tests width where the test above tests depth: the objects are all siblings at the root.
    const int n = 200000;
    std::string text = R"({"objects": [)";
    // Entry 0 has no leading comma and is the only one called "first", so finding that name tells
    // whether the crowd is present.
    for (int i = 0; i < n; ++i) text += i ? R"(,{"name":"o"})" : R"({"name":"first"})";
    text += "]}";
    Write("scenes/Crowd.json", text);
    Write("scenes/Empty.json", R"({"objects": []})");
    ASSERT_TRUE(scenes().LoadSceneNow("Crowd").ok());
    EXPECT_EQ(engine.world().activeScene()->rootCount(), n);
    EXPECT_NE(engine::GameObject::Find("first"), nullptr);
    // Loading another scene is what unloads the crowd; there is no separate unload call.
    ASSERT_TRUE(scenes().LoadSceneNow("Empty").ok());
    EXPECT_EQ(engine::GameObject::Find("first"), nullptr);
    size_t live = 0;
    // The final argument takes in inactive objects, so ones left behind but switched off would be
    // counted as well.
    engine.world().ForEachObject([&](engine::GameObject&) { ++live; }, true);
    EXPECT_EQ(live, 0u);
}
