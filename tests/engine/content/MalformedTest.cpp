// Bad content: each problem is reported once, naming the file, the object and the field,
// and the load changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ContentFixture.h"
#include "engine/object/World.h"

using namespace content_test;

namespace {

// One row of the table: the files to write and the problems that loading scenes/Bad.json must then
// give. Where the fault lies in an asset or a template, that file's own problem comes first and
// the reference that needed it second: dagger.json reports its weight, then 'AllKinds.item'
// reports that TestItem/dagger could not be loaded.
struct Case {
    const char* what;
    // The files are written in path order, whatever their order in the row, and loading starts
    // only when all of them are there. The map may be empty, as it is for "missing scene".
    std::map<std::string, std::string> files; // relative path -> text; the scene is scenes/Bad.json
    // Compared as a whole, so a missing, extra or reordered problem fails the row. A file may give
    // several: the navigation row lists cellSize and tileSize, so reading goes on after a bad
    // field. Lines and columns count from 1 and point at the offending text: in {"weight": -1e400}
    // the minus sign is the 12th character, hence column 12.
    std::vector<std::string> problems;        // "@" stands for the content folder
};

// Wraps a fields object, given with its braces, in a scene whose single object Root has a single
// AllKinds. That is why the messages of these rows begin with object 'Root', field 'AllKinds.
std::string Obj(const std::string& fields) {
    // Many rows use this to try values just past what a member holds: 3000000000 is above
    // 2147483647, the largest 32-bit int, and -3.5e38 lies beyond the float limit of about 3.4e38.
    // The field "precise" is a double, so its 1e300 is accepted and that row reports only the
    // label.
    return R"({"objects": [{"name": "Root", "components": [{"type": "AllKinds", "fields": )" + fields + "}]}]}";
}

// Has to stay above kCases: objects at namespace scope are initialised in the order they are
// defined in a file, and the table builds its messages from this string.
const std::string kScene = "@/scenes/Bad.json";

// Loaded assets and templates stay loaded for the engine's life, so each case uses names of its own.
const Case kCases[] = {
    {"malformed JSON", {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
     {kScene + ": malformed JSON at line 2, column 16"}},
    {"empty file", {{"scenes/Bad.json", ""}}, {kScene + ": malformed JSON at line 1, column 1"}},
    {"missing scene", {}, {kScene + ": no such scene"}},
    {"not a scene", {{"scenes/Bad.json", "[]"}}, {kScene + ": expected {\"objects\": [...]}, got an array"}},
    {"unknown top-level key", {{"scenes/Bad.json", R"({"objcts": []})"}}, {kScene + ": field 'objcts': unknown field"}},
    {"object entry not an object", {{"scenes/Bad.json", R"({"objects": [3]})"}},
     {kScene + ": field 'objects[0]': expected an object, got 3"}},
    {"unknown object key", {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "colour": 1}]})"}},
     {kScene + ": object 'Root', field 'colour': unknown field"}},
    {"slash in a name", {{"scenes/Bad.json", R"({"objects": [{"name": "A/B"}]})"}},
     {kScene + ": field 'objects[0].name': an object name cannot hold '/'"}},
    {"layer out of range", {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "layer": 40}]})"}},
     {kScene + ": object 'Root', field 'layer': expected a layer from 0 to 31, got 40"}},
    {"unknown component type",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}]})"}},
     {kScene + ": object 'Root/Kid', field 'components[0]': unknown component type 'Nope'"}},
    {"asset type as a component", {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "components": [{"type": "TestItem"}]}]})"}},
     {kScene + ": object 'Root', field 'components[0]': 'TestItem' is not a component type"}},
    {"unknown field", {{"scenes/Bad.json", Obj(R"({"cuont": 1})")}},
     {kScene + ": object 'Root', field 'AllKinds.cuont': unknown field"}},
    {"string for a whole number", {{"scenes/Bad.json", Obj(R"({"count": "x"})")}},
     {kScene + ": object 'Root', field 'AllKinds.count': expected a whole number, got \"x\""}},
    {"fraction for a whole number", {{"scenes/Bad.json", Obj(R"({"count": 1.5})")}},
     {kScene + ": object 'Root', field 'AllKinds.count': expected a whole number, got 1.5"}},
    {"whole number out of range", {{"scenes/Bad.json", Obj(R"({"count": 3000000000})")}},
     {kScene + ": object 'Root', field 'AllKinds.count': 3000000000 is out of range"}},
    {"bool", {{"scenes/Bad.json", Obj(R"({"flag": 1})")}},
     {kScene + ": object 'Root', field 'AllKinds.flag': expected true or false, got 1"}},
    {"number", {{"scenes/Bad.json", Obj(R"({"ratio": "half"})")}},
     {kScene + ": object 'Root', field 'AllKinds.ratio': expected a number, got \"half\""}},
    {"string", {{"scenes/Bad.json", Obj(R"({"label": null})")}},
     {kScene + ": object 'Root', field 'AllKinds.label': expected a string, got null"}},
    {"unknown enum name", {{"scenes/Bad.json", Obj(R"({"mode": "Walk"})")}},
     {kScene + ": object 'Root', field 'AllKinds.mode': expected one of Idle, Run, Fly, got \"Walk\""}},
    {"short vector", {{"scenes/Bad.json", Obj(R"({"offset": [1, 2]})")}},
     {kScene + ": object 'Root', field 'AllKinds.offset': expected [x, y, z], got an array"}},
    {"rotation", {{"scenes/Bad.json", Obj(R"({"turn": {"y": 90}})")}},
     {kScene + ": object 'Root', field 'AllKinds.turn': expected Euler angles [x, y, z] in degrees, got an object"}},
    {"colour name", {{"scenes/Bad.json", Obj(R"({"tint": "red"})")}},
     {kScene + ": object 'Root', field 'AllKinds.tint': expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got \"red\""}},
    {"list entry", {{"scenes/Bad.json", Obj(R"({"modes": ["Run", 2]})")}},
     {kScene + ": object 'Root', field 'AllKinds.modes[1]': expected one of Idle, Run, Fly, got 2"}},
    {"fixed array length", {{"scenes/Bad.json", Obj(R"({"triple": [1, 2]})")}},
     {kScene + ": object 'Root', field 'AllKinds.triple': expected an array of 3 entries, got 2 entries"}},
    {"record field", {{"scenes/Bad.json", Obj(R"({"stats": [{"level": 1}, {"level": "high"}]})")}},
     {kScene + ": object 'Root', field 'AllKinds.stats[1].level': expected a whole number, got \"high\""}},
    {"unknown record field", {{"scenes/Bad.json", Obj(R"({"stat": {"lvl": 1}})")}},
     {kScene + ": object 'Root', field 'AllKinds.stat.lvl': unknown field"}},
    {"transform field", {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "transform": {"position": [0, 0, 0]}}]})"}},
     {kScene + ": object 'Root', field 'transform.position': unknown field"}},
    {"no object at a path", {{"scenes/Bad.json", Obj(R"({"target": "Root/Nobody"})")}},
     {kScene + ": object 'Root', field 'AllKinds.target': no object at path 'Root/Nobody'"}},
    {"object without the component", {{"scenes/Bad.json", Obj(R"({"probe": "Root"})")}},
     {kScene + ": object 'Root', field 'AllKinds.probe': object 'Root' has no Probe"}},
    {"reference form", {{"scenes/Bad.json", Obj(R"({"target": 5})")}},
     {kScene + ": object 'Root', field 'AllKinds.target': expected an object path, {\"template\": path} or null, got 5"}},
    {"missing template reference", {{"scenes/Bad.json", Obj(R"({"prefab": {"template": "Units/Ghost"}})")}},
     {kScene + ": object 'Root', field 'AllKinds.prefab': no template 'Units/Ghost'"}},
    {"missing asset", {{"scenes/Bad.json", Obj(R"({"item": "ghost"})")}},
     {kScene + ": object 'Root', field 'AllKinds.item': no asset 'TestItem/ghost'"}},
    {"unknown asset type", {{"scenes/Bad.json", Obj(R"({"item": "Sword/big"})")}},
     {"unknown asset type 'Sword'", kScene + ": object 'Root', field 'AllKinds.item': asset 'Sword/big' could not be loaded"}},
    {"asset of another type",
     {{"assets/TestItem/sword.json", "{}"}, {"scenes/Bad.json", Obj(R"({"special": "TestItem/sword"})")}},
     {kScene + ": object 'Root', field 'AllKinds.special': asset 'TestItem/sword' is not a TestSpecialItem"}},
    {"bad asset file",
     {{"assets/TestItem/dagger.json", R"({"weight": true})"}, {"scenes/Bad.json", Obj(R"({"item": "dagger"})")}},
     {"@/assets/TestItem/dagger.json: field 'weight': expected a number, got true",
      kScene + ": object 'Root', field 'AllKinds.item': asset 'TestItem/dagger' could not be loaded"}},
    {"asset named unlike its file",
     {{"assets/TestItem/axe.json", R"({"name": "hatchet"})"}, {"scenes/Bad.json", Obj(R"({"item": "axe"})")}},
     {"@/assets/TestItem/axe.json: field 'name': an asset is named by its file: expected \"axe\"",
      kScene + ": object 'Root', field 'AllKinds.item': asset 'TestItem/axe' could not be loaded"}},
    {"missing template instance", {{"scenes/Bad.json", R"({"objects": [{"template": "Units/Ghost", "name": "G"}]})"}},
     {kScene + ": object 'G', field 'template': no template 'Units/Ghost'"}},
    {"bad template file",
     {{"templates/Units/Bad.json", R"({"children": [{"name": "Leg", "layer": "x"}]})"},
      {"scenes/Bad.json", R"({"objects": [{"template": "Units/Bad"}]})"}},
     {"@/templates/Units/Bad.json: object 'Bad/Leg', field 'layer': expected a layer from 0 to 31, got \"x\"",
      kScene + ": object 'Bad', field 'template': template 'Units/Bad' could not be loaded"}},
    {"template containing itself",
     {{"templates/Loop.json", R"({"children": [{"template": "Loop"}]})"},
      {"scenes/Bad.json", R"({"objects": [{"template": "Loop", "name": "L"}]})"}},
     {"@/templates/Loop.json: the template contains itself",
      "@/templates/Loop.json: object 'Loop/Loop', field 'template': template 'Loop' could not be loaded",
      kScene + ": object 'L', field 'template': template 'Loop' could not be loaded"}},
    {"override of a missing child",
     {{"templates/T.json", R"({"children": [{"name": "Leg"}]})"},
      {"scenes/Bad.json", R"({"objects": [{"template": "T", "overrides": [{"path": "Arm", "active": false}]}]})"}},
     {kScene + ": object 'T', field 'overrides[0].path': no object at path 'Arm' in the instance"}},
    {"override of a missing component",
     {{"templates/T.json", R"({"children": [{"name": "Leg"}]})"},
      {"scenes/Bad.json", R"({"objects": [{"template": "T", "overrides": [{"path": "Leg", "component": "Probe"}]}]})"}},
     {kScene + ": object 'T', field 'overrides[0].component': 'T/Leg' has no component 'Probe'"}},
    {"overrides without a template", {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "overrides": []}]})"}},
     {kScene + ": object 'Root', field 'overrides': only an instance of a template has overrides"}},
    {"number beyond a double", {{"scenes/Bad.json", "{\"objects\": [\n  {\"name\": \"Root\", \"layer\": 1e400}]}"}},
     {kScene + ": the number 1e400 at line 2, column 29 is beyond the range of a double"}},
    {"number beyond a double in an asset it needs",
     {{"assets/TestItem/huge.json", R"({"weight": -1e400})"}, {"scenes/Bad.json", Obj(R"({"item": "huge"})")}},
     {"@/assets/TestItem/huge.json: the number -1e400 at line 1, column 12 is beyond the range of a double",
      kScene + ": object 'Root', field 'AllKinds.item': asset 'TestItem/huge' could not be loaded"}},
    {"number beyond a float", {{"scenes/Bad.json", Obj(R"({"ratio": 1e39})")}},
     {kScene + ": object 'Root', field 'AllKinds.ratio': 1e+39 is out of range for a single-precision number"}},
    {"vector entry beyond a float", {{"scenes/Bad.json", Obj(R"({"offset": [0, -3.5e38, 0]})")}},
     {kScene + ": object 'Root', field 'AllKinds.offset[1]': -3.5e+38 is out of range for a single-precision number"}},
    {"list entry beyond a float", {{"scenes/Bad.json", Obj(R"({"values": [1, 2, 1e300]})")}},
     {kScene + ": object 'Root', field 'AllKinds.values[2]': 1e+300 is out of range for a single-precision number"}},
    {"a double field takes what a float cannot", {{"scenes/Bad.json", Obj(R"({"precise": 1e300, "label": 7})")}},
     {kScene + ": object 'Root', field 'AllKinds.label': expected a string, got 7"}},
    {"negative collider size",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "components": [{"type": "BoxCollider", "fields": {"size": [1, -2, 1]}}]}]})"}},
     {kScene + ": object 'Root', field 'BoxCollider.size[1]': -2 is out of range: expected 0 to 1e+06"}},
    {"negative collider radius",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "components": [{"type": "SphereCollider", "fields": {"radius": -0.5}}]}]})"}},
     {kScene + ": object 'Root', field 'SphereCollider.radius': -0.5 is out of range: expected 0 to 1e+06"}},
    {"navigation settings out of range",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "components": [{"type": "NavMeshSceneSettings", "fields": {"settings": {"cellSize": 0, "tileSize": 4096}}}]}]})"}},
     {kScene + ": object 'Root', field 'NavMeshSceneSettings.settings.cellSize': 0 is out of range: expected 0.01 to 100",
      kScene + ": object 'Root', field 'NavMeshSceneSettings.settings.tileSize': 4096 is out of range: expected 8 to 255"}},
    {"Transform as a component",
     {{"scenes/Bad.json", R"({"objects": [{"name": "Root", "components": [{"type": "Transform"}]}]})"}},
     {kScene + ": object 'Root', field 'components[0]': an object's Transform is given by \"transform\""}},
};

// Adds a count of the live objects, taken before the bad loads and again after each one, to show
// that none was added or lost.
class Malformed : public ContentFixture {
protected:
    // Scene objects, inactive ones included; templates are not counted.
    size_t SceneObjects() {
        size_t n = 0;
        engine.world().ForEachObject([&](engine::GameObject&) { ++n; }, true);
        return n;
    }
};

// Puts the test's folder into an expected message: with the root /tmp/x, "@/scenes/Bad.json"
// becomes "/tmp/x/scenes/Bad.json". Text without an "@", such as "unknown asset type 'Sword'",
// comes back unchanged.
std::string Expand(const std::string& s, const std::string& root) {
    std::string out = s;
    // The search goes on behind the inserted text. Starting again at `at` would find an "@" that
    // is part of the root itself and replace it without end.
    for (size_t at = out.find('@'); at != std::string::npos; at = out.find('@', at + root.size()))
        out.replace(at, 1, root);
    return out;
}

} // namespace

// Runs all rows in one engine with one scene loaded, not in a fixture each, so anything a row
// leaves behind also shows in the rows after it.
TEST_F(Malformed, EachProblemIsReportedExactlyAndChangesNothing) {
    // Gives the bad loads something to damage: if this scene were dropped, Keeper would be gone
    // and its Probe would log an OnDestroy.
    Write("scenes/Good.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(scenes().LoadSceneNow("Good").ok());
    // Drops what loading Good may have logged, so that a line found at the end can only come from
    // a bad load.
    journal().clear();
    // Both counts are taken once Good is in place and stay the measure for every row, so a leak in
    // one row also fails those that follow.
    const size_t objects = SceneObjects();
    // Counted apart from the objects, because a scene made for a failed load and then left behind
    // could be empty.
    const size_t sceneCount = engine.world().scenes().size();

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row wrote, while Good.json stays. On the first row there is
        // nothing to remove, which is no error for remove or remove_all.
        std::filesystem::remove_all(Path("assets"));
        std::filesystem::remove_all(Path("templates"));
        // The "missing scene" row relies on this: it writes no file, and a Bad.json left from the
        // row before would be loaded in its place.
        std::filesystem::remove(Path("scenes/Bad.json"));
        for (const auto& [path, text] : c.files) Write(path, text);
        std::vector<std::string> expected;
        // Done here and not in the table, because the root is a new temporary folder for each test
        // while the table is built once for the program.
        for (const auto& p : c.problems) expected.push_back(Expand(p, root));

        auto r = scenes().LoadSceneNow("Bad");
        // EXPECT and not ASSERT, here and below, so one failing row does not keep the rest from
        // running.
        EXPECT_EQ(r.problems, expected);
        // Loading is all or nothing: Good may be replaced only by a scene without problems, so it
        // must still be the active one.
        EXPECT_EQ(scenes().activeSceneName(), "Good");
        EXPECT_NE(engine::GameObject::Find("Keeper"), nullptr);
        // Catches objects built before the problem was met. In the row with the unknown component
        // type, for instance, Root is valid and only its child Kid is not, yet neither may remain.
        EXPECT_EQ(SceneObjects(), objects);
        EXPECT_EQ(engine.world().scenes().size(), sceneCount);
    }
    // Checked once for all rows: no Probe may have been awakened, started or destroyed, and that
    // includes Keeper.
    EXPECT_TRUE(journal().empty());
}

// The messages say "invalid" and not "no such scene" or "no template", so these names are turned
// down for their form, whether or not a file exists at the place they lead to.
TEST_F(Malformed, NamesThatWouldLeaveTheContentFolderAreRefused) {
    auto r = scenes().LoadSceneNow("../../etc/passwd");
    EXPECT_EQ(r.problems, (std::vector<std::string>{"invalid scene name '../../etc/passwd'"}));
    // The dots count in the middle of a path as well as at its start: this one enters Units, steps
    // back out and then climbs above the templates folder.
    EXPECT_EQ(content().LoadTemplate("Units/../../x"), nullptr);
    EXPECT_EQ(content().LoadAsset("TestItem", "../sword"), nullptr);
    // The two loads above were given no list to fill, so their problems are looked for in the log.
    // For the asset, the type is put in front of the name: "../sword" is reported as
    // 'TestItem/../sword'.
    EXPECT_TRUE(log.Contains("invalid template path 'Units/../../x'"));
    EXPECT_TRUE(log.Contains("invalid asset name 'TestItem/../sword'"));
}

TEST_F(Malformed, TheCheckReportsWithoutRunningAnything) {
    // Holds a Probe on purpose: if the check awakened what it reads, the journal would show it.
    Write("scenes/Fine.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    Write("scenes/Bad.json", Obj(R"({"count": "x"})"));
    // An empty list is the answer for a file without problems.
    EXPECT_TRUE(content().CheckScene("Fine").empty());
    // The text is the same as in the table's row "string for a whole number", so a check and a
    // load describe a problem alike.
    EXPECT_EQ(content().CheckScene("Bad"),
              (std::vector<std::string>{Path("scenes/Bad.json") +
                                        ": object 'Root', field 'AllKinds.count': expected a whole number, got \"x\""}));
    // Asked for directly, a missing asset is reported by the path of its file; a scene that refers
    // to one says "no asset 'TestItem/ghost'" at the field instead.
    EXPECT_EQ(content().CheckAsset("TestItem", "none"),
              (std::vector<std::string>{Path("assets/TestItem/none.json") + ": no such asset"}));
    EXPECT_TRUE(journal().empty());
    // This test loads no scene, so the active one must still be empty; a root object here would
    // mean that a check had built its scene into the world.
    EXPECT_EQ(engine.world().activeScene()->rootCount(), 0);
}
