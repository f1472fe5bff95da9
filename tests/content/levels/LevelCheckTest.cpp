// The level check: every shipped level passes it, and each damaged copy of the
// first level gives exactly the message that names its fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/LevelCheck.h"
#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Adds only a short way to the content system. The tests choose the content folder themselves: the
// real one through UseGameContent, or a damaged copy in the derived fixture.
class LevelCheckTest : public testing_support::EngineFixture {
protected:
    engine::Content& content() { return engine.System<engine::Content>(); }
};

TEST_F(LevelCheckTest, EveryShippedLevelIsABattleLevelAndPassesTheCheck) {
    testing_support::UseGameContent(engine);
    int levels = 0;
    for (const auto& e : fs::directory_iterator(fs::path(TD_CONTENT_DIR) / "scenes")) {
        const std::string name = e.path().stem().string();
        Json doc;
        std::vector<std::string> problems;
        ASSERT_TRUE(content().ReadScene(name, doc, problems)) << name;
        // The prefix must stand at the very start: "Level3" counts as shipped, "TestLevelBuild"
        // does not.
        const bool shipped = name.rfind("Level", 0) == 0 || name == "Infinity";
        // Checked both ways: a shipped level has to be recognised from its document, and any other
        // scene must not be taken for a battle level.
        EXPECT_EQ(game::IsBattleLevel(doc), shipped) << name;
        if (!shipped) continue;
        // Comparing with an empty list, rather than asking whether it is empty, makes a failure
        // print the messages.
        EXPECT_EQ(game::CheckLevel(content(), name), std::vector<std::string>{}) << name;
        ++levels;
    }
    // The ten numbered levels and Infinity. The count keeps the test from passing on a folder
    // without levels, and it has to grow with each new one.
    EXPECT_EQ(levels, 11);
}

// Every enemy kind (a unit stats asset, a splitting kind under its folder) is sent by some campaign wave.
TEST_F(LevelCheckTest, TheCampaignSendsEveryEnemyKind) {
    const fs::path root(TD_CONTENT_DIR);
    std::set<std::string> kinds, sent;
    // Names are spelled as the waves spell them: a plain unit by its bare name, such as "Grunt", a
    // splitting one with its folder in front, as "HydraStats/" and the name.
    for (const char* folder : {"UnitStats", "HydraStats"})
        for (const auto& e : fs::directory_iterator(root / "assets" / folder))
            kinds.insert(std::string(folder) == "UnitStats" ? e.path().stem().string()
                                                            : std::string(folder) + "/" + e.path().stem().string());
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const Json&)> walk = [&](const Json& j) {
        if (j.is_object()) {
            // Waves are found by their key at any depth, so it does not matter which object or
            // component holds them. Only the scene file's own text is searched, not the templates
            // it names.
            if (auto it = j.find("SpawnItems"); it != j.end() && it->is_array())
                for (const Json& k : *it) sent.insert(k.get<std::string>());
            for (const auto& [key, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (const Json& v : j) walk(v);
        }
    };
    // Infinity is left out on purpose of the rule: a kind sent only there still counts as missing
    // from the campaign.
    for (int i = 1; i <= 10; ++i) {
        std::ifstream in(root / "scenes" / ("Level" + std::to_string(i) + ".json"));
        walk(Json::parse(in));
    }
    // Collected first, so that one failure names every kind that is missing.
    std::vector<std::string> missing;
    for (const std::string& k : kinds)
        if (!sent.count(k)) missing.push_back(k);
    EXPECT_EQ(missing, std::vector<std::string>{});
    // If no kinds were found, none could be missing either; this lower bound rules out such an
    // empty pass.
    EXPECT_GE(kinds.size(), 20u);
}

TEST_F(LevelCheckTest, OtherScenesAreNotCheckedAsLevels) {
    testing_support::UseGameContent(engine);
    // A scene that is no battle level gives no messages at all, so the check can be called with
    // any scene's name.
    EXPECT_EQ(game::CheckLevel(content(), "TestLevelBuild"), std::vector<std::string>{});
}

// A content folder whose scenes are damaged copies of Level1 and whose other folders are the game's.
class DamagedLevelTest : public LevelCheckTest {
public:
    // Runs for each test, so each has a folder and a Level1 document of its own, and the game's
    // files are only read.
    void SetUp() override {
        // Copies, not links: the loader refuses files that resolve outside its content folder.
        for (const char* sub : {"assets", "templates", "localisation"})
            fs::copy(fs::path(TD_CONTENT_DIR) / sub, dir / sub, fs::copy_options::recursive);
        // The folder must exist before Check writes into it, since opening an output stream does
        // not create directories.
        fs::create_directory(dir / "scenes");
        std::ifstream in(fs::path(TD_CONTENT_DIR) / "scenes" / "Level1.json");
        level = Json::parse(in);
        content().SetRoot(dir.path().string());
    }
    // The reference points into `level` and may dangle once an object is added or removed, so use
    // it at once. The first object of that name wins. An unknown name throws, so a misspelt damage
    // cannot pass for an intact level.
    Json& Object(const std::string& name) {
        for (Json& o : level["objects"])
            if (o.value("name", "") == name) return o;
        throw std::runtime_error("no object " + name);
    }
    // Looks only at the direct children of "MainPathPoint", not at deeper ones.
    Json& Node(const std::string& name) {
        for (Json& o : Object("MainPathPoint")["children"])
            if (o["name"] == name) return o;
        throw std::runtime_error("no node " + name);
    }
    // Changes `level` in place and does not restore it; the caller resets it between damages. Each
    // call overwrites the same scene file.
    std::vector<std::string> Check(const std::function<void(DamagedLevelTest&)>& damage) {
        damage(*this);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before CheckLevel reads it.
        std::ofstream(dir / "scenes" / "Broken.json") << level.dump();
        return game::CheckLevel(content(), "Broken");
    }
    // Every expected message starts with this path, so it has to be spelled exactly as the loader
    // builds it from the root.
    std::string File() const { return (dir / "scenes" / "Broken.json").string(); }

    testing_support::TempDir dir;
    Json level;
};

// One row of the table. The expected messages are compared as a whole list, so an extra, missing
// or reordered message fails the row.
struct Damage {
    const char* name;
    std::function<void(DamagedLevelTest&)> apply;
    // The message after the file name.
    std::vector<std::string> expected;
};

TEST_F(DamagedLevelTest, EachDamageGivesItsMessage) {
    // Valid in itself, one unit with one count; the row that uses it adds a single flag, so only
    // the rule about clicks is broken.
    const Json wave = Json::parse(R"({"SpawnItems": ["Grunt"], "SpawnCount": [4]})");
    const std::vector<Damage> table = {
        {"no walk graph",
         [](DamagedLevelTest& t) {
             auto& objs = t.level["objects"];
             for (size_t i = 0; i < objs.size(); ++i)
                 if (objs[i]["name"] == "MainPathPoint") objs.erase(i);
         },
         {": object 'MainPathPoint': a battle level needs its walk graph under \"MainPathPoint\""}},
        {"no start node",
         [](DamagedLevelTest& t) { t.Node("Start")["components"][0]["fields"].erase("type"); },
         {": object 'MainPathPoint', field 'PathPoint.type': needs exactly one START_POINT node, found 0"}},
        {"two core nodes",
         [](DamagedLevelTest& t) { t.Node("A")["components"][0]["fields"]["type"] = "BASE_POINT"; },
         {": object 'MainPathPoint', field 'PathPoint.type': needs exactly one BASE_POINT node, found 2"}},
        {"a link out of the walk graph",
         [](DamagedLevelTest& t) {
             // "Stray" exists and is a path point, but at the top level: the link resolves and
             // only its place outside the graph is wrong. A already has one link, so the added one
             // is reported at index 1.
             t.level["objects"].push_back(Json::parse(R"({"name": "Stray", "components": [{"type": "PathPoint"}]})"));
             t.Node("A")["components"][0]["fields"]["listMovePoints"].push_back("Stray");
         },
         {": object 'MainPathPoint/A', field 'PathPoint.listMovePoints[1]': links 'Stray', which is not under "
          "\"MainPathPoint\""}},
        {"no exit zone",
         [](DamagedLevelTest& t) {
             auto& objs = t.level["objects"];
             for (size_t i = 0; i < objs.size(); ++i)
                 if (objs[i]["name"] == "ExitZone") objs.erase(i);
         },
         {": object 'ExitZone': a battle level needs its exit zone: an EnemyWatcher with a BoxCollider"}},
        {"the pool off the ground",
         [](DamagedLevelTest& t) { t.Object("UnitsPool")["transform"]["localPosition"] = {-14, 0, -1}; },
         {": object 'UnitsPool', field 'transform.localPosition': farther than 3 from the walkable ground",
          ": object 'UnitsPool', field 'transform.localPosition': outside the exit zone 'ExitZone'"}},
        {"the pool beside the exit zone",
         [](DamagedLevelTest& t) { t.Object("UnitsPool")["transform"]["localPosition"] = {-11, 0, 4}; },
         {": object 'UnitsPool', field 'transform.localPosition': outside the exit zone 'ExitZone'"}},
        {"an activator zone off the route",
         [](DamagedLevelTest& t) {
             // The zone is moved and also shrunk to a footprint of one by one, so that it cannot
             // still reach the route from its new place.
             t.Object("Activator")["transform"]["localPosition"] = {8, 0, 6};
             t.Object("Activator")["components"][0]["fields"]["size"] = {1, 3, 1};
         },
         {": object 'Activator', field 'BoxCollider': the route to the core Start > A > B > Core does not cross the "
          "activator zone"}},
        {"a wave with more counts than units",
         [](DamagedLevelTest& t) {
             // Index 1 is the second wave. It keeps its two units and gets three counts, which
             // gives "3 counts for 2 units".
             t.Object("Waves")["components"][0]["fields"]["WaveList"][1]["SpawnCount"] = {5, 2, 1};
         },
         {": object 'Waves', field 'SpawnManager.WaveList[1].SpawnCount': 3 counts for 2 units"}},
        {"a wave with a count of none",
         [](DamagedLevelTest& t) { t.Object("Waves")["components"][0]["fields"]["WaveList"][0]["SpawnCount"] = {0}; },
         {": object 'Waves', field 'SpawnManager.WaveList[0].SpawnCount[0]': a count below 1"}},
        {"a wave waiting for a click without repeatWave",
         [&](DamagedLevelTest& t) {
             // Works on a copy, as the shared wave is const.
             Json w = wave;
             w["WaitClick"] = true;
             t.Object("Waves")["components"][0]["fields"]["WaveList"].push_back(w);
         },
         {": object 'Waves', field 'SpawnManager.repeatWave': a wave waits for a click, so repeatWave must be true"}},
        {"core rings of unequal length",
         [](DamagedLevelTest& t) {
             // Only Radius is overridden, with one entry; Height and LevelCountMax keep their two,
             // hence "(1, 2, 2)".
             t.Object("Core")["overrides"] = Json::parse(R"([{"component": "CoreView", "fields": {"Radius": [2]}}])");
         },
         {": object 'Core', field 'CoreView': the ring arrays Radius, Height and LevelCountMax differ in length (1, 2, "
          "2)"}},
        {"eight cards",
         [](DamagedLevelTest& t) {
             // The list stops at prototype_7, one short of the nine needed.
             t.Object("DataHolder")["overrides"] = Json::parse(R"([{"component": "DataHolder", "fields": {"prototypes": [
                 "DataHolder/prototype_0", "DataHolder/prototype_1", "DataHolder/prototype_2", "DataHolder/prototype_3",
                 "DataHolder/prototype_4", "DataHolder/prototype_5", "DataHolder/prototype_6", "DataHolder/prototype_7"]}}])");
         },
         {": object 'DataHolder', field 'DataHolder.prototypes': needs nine prototypes, has 8"}},
        {"a teleport switch without teleports",
         [](DamagedLevelTest& t) {
             t.level["objects"].push_back(
                 Json::parse(R"({"name": "Switch", "components": [{"type": "TeleportSwitcher"}]})"));
         },
         {": object 'Switch', field 'TeleportSwitcher.teleports': no teleports"}},
        {"a pay door without prices",
         [](DamagedLevelTest& t) {
             t.level["objects"].push_back(Json::parse(
                 R"({"name": "Door", "template": "Level/PayDoor", "overrides": [{"component": "PathBlocker", "fields": {"costPerLift": []}}]})"));
         },
         {": object 'Door', field 'PathBlocker.costPerLift': no prices"}},
        {"a pay door with a negative price",
         [](DamagedLevelTest& t) {
             // The first price, 30, is accepted; the message points at index 1, where -5 stands.
             t.level["objects"].push_back(Json::parse(
                 R"({"name": "Door", "template": "Level/PayDoor", "overrides": [{"component": "PathBlocker", "fields": {"costPerLift": [30, -5]}}]})"));
         },
         {": object 'Door', field 'PathBlocker.costPerLift[1]': a price below 0"}},
    };
    // Run before the table: if the plain copy already gave messages, no row could show what its
    // own damage causes.
    ASSERT_EQ(Check([](DamagedLevelTest&) {}), std::vector<std::string>{}) << "the undamaged copy";
    const Json intact = level;
    for (const Damage& d : table) {
        // Starts each row from the intact level; otherwise the damages would pile up and later
        // rows would report earlier faults too.
        level = intact;
        std::vector<std::string> expected;
        for (const auto& e : d.expected) expected.push_back(File() + e);
        EXPECT_EQ(Check(d.apply), expected) << d.name;
    }
}

} // namespace
