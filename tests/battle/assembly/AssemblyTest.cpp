// Object assembly: the record constructors' refusals, each step of Assemble from
// part records, the model error logs, copies of a template, a spawner's own
// assembled unit, and the record copies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/Assembler.h"
#include "battle/Attacker.h"
#include "battle/Movement.h"
#include "battle/StaticBase.h"
#include "battle/TowerAI.h"
#include "battle/ObjectAssemblyObject.h"
#include "battle/Spawner.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "core/MyLayers.h"
#include "engine/object/ComponentType.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "visuals/UnitVisual.h"

using namespace game;

namespace {

// Damage is the one value a caller picks, so a test can tell two guns apart by it alone. Walker
// builds guns of 7 and 9, and the assembly test looks for exactly those numbers on the finished
// object.
AttackStats Gun(float damage) {
    return AttackStats(damage, 50, AttackType::ALL, DamageType::NORMAL, 6, 0, 0, 0, 1, {}, TargetType::ALL);
}
// Armour stays at 3 and the health comes from the caller. With Hull(50) in Walker, the finished
// target has to answer 50 for MaxHP and 3 for Armor.
TargetStats Hull(float hp) { return TargetStats(3, hp, ArmorType::NORMAL, 0.5f, 0); }

// Puts a GlassCase object into the scene before each test, because assembled objects are expected
// to end up as its children. View and Walker build the records the tests feed to Assembler.
class AssemblyTest : public testing_support::EngineFixture {
protected:
    engine::GameObject* glassCase = nullptr;

    void SetUp() override {
        glassCase = Make("GlassCase");
        // The case stands away from the origin so that a local position of zero differs from a
        // world position of zero. A unit left at the world origin would read (-5, 0, -5) locally
        // and fail the position check in AssemblesEveryPartFromItsRecord.
        glassCase->transform().SetPosition({5, 0, 5});
    }

    // The constructor takes just the stats, so the script name is filled in afterwards. An empty
    // visualObject is allowed and used by the model failure table. Walker passes speed 2, which
    // cannot be mistaken for this default of 1.
    std::shared_ptr<UnitVisualScriptInfo> View(const std::string& visualObject, float walkSpeed = 1) {
        auto v = std::make_shared<UnitVisualScriptInfo>(UnitVisualStats(visualObject, walkSpeed));
        v->UnitVisualScriptS = "UnitVisual";
        return v;
    }

    // Describes an infantry unit with AI, guns, base, movement, target and view. The tests read
    // these numbers back, so a change here has to be carried into their expectations.
    ObjectAssemblyInfo Walker(const std::string& id) {
        // Built with a known class first and renamed on the next line, since the constructor
        // throws for a class name it cannot find. Writing the field directly is the way past that
        // check.
        auto badGun = std::make_shared<AttackAssemblyInfo>("Attacker", Gun(1));
        badGun->AttackScriptS = "NoSuchGun"; // skipped, and not counted in the gun names
        // The bad gun sits between two good ones on purpose: if it used up a number, the last gun
        // would be called gun2 instead of gun1. The spaces around the last Attacker check that the
        // name is trimmed before the lookup.
        return ObjectAssemblyInfo(ObjectType::INFANTRY, id, std::make_shared<AIAssemblyInfo>("FSMAI"),
                                  {std::make_shared<AttackAssemblyInfo>("Attacker", Gun(7)), badGun,
                                   std::make_shared<AttackAssemblyInfo>(" Attacker ", Gun(9))},
                                  std::make_shared<BaseAssemblyInfo>("UnitBase", BaseStats(Race::NONE, 0, 5, false, 3)),
                                  std::make_shared<MovementAssemblyInfo>("Movement", MovementStats(4, 0.3f, 10)),
                                  nullptr, std::make_shared<TargetAssemblyInfo>("UnitTarget", Hull(50)),
                                  View("Units/AssemblyTestModel", 2));
    }
};

// Builds each record as a temporary and looks only at whether the constructor throws. A refusal
// has to be a std::runtime_error; another exception type is not caught here and fails the test.
TEST_F(AssemblyTest, RecordConstructorsRefuseUnknownClassesAndMissingStats) {
    // A null message accepts any text of the exception. The two rows for a refused base record
    // name the exact text.
    struct Case {
        const char* name;
        std::function<void()> make;
        bool throws;
        const char* message; // checked when set
    };
    // std::nullopt stands for missing stats. Attack, base, movement and target records refuse it,
    // while the spawner and view records take it without complaint, which the model failure test
    // relies on for its record without stats.
    const std::vector<Case> cases = {
        {"AI with a known class", [] { AIAssemblyInfo("FSMAI"); }, false, nullptr},
        {"AI name is trimmed", [] { AIAssemblyInfo("  FSMAI\t"); }, false, nullptr},
        {"AI with an unknown class", [] { AIAssemblyInfo("NoSuchAI"); }, true, nullptr},
        {"attack with class and stats", [] { AttackAssemblyInfo("Attacker", Gun(1)); }, false, nullptr},
        {"attack without stats", [] { AttackAssemblyInfo("Attacker", std::nullopt); }, true, nullptr},
        {"attack with an unknown class", [] { AttackAssemblyInfo("Gatling", Gun(1)); }, true, nullptr},
        {"base with class and stats", [] { BaseAssemblyInfo("UnitBase", BaseStats()); }, false, nullptr},
        {"base with an unknown class", [] { BaseAssemblyInfo("NoBase", BaseStats()); }, true, "base constructor failed"},
        {"base without stats", [] { BaseAssemblyInfo("UnitBase", std::nullopt); }, true, "base constructor failed"},
        {"movement without stats", [] { MovementAssemblyInfo("Movement", std::nullopt); }, true, nullptr},
        {"movement with an unknown class", [] { MovementAssemblyInfo("Walk", MovementStats()); }, true, nullptr},
        {"target with class and stats", [] { TargetAssemblyInfo("UnitTarget", Hull(1)); }, false, nullptr},
        {"target without stats", [] { TargetAssemblyInfo("UnitTarget", std::nullopt); }, true, nullptr},
        {"a data asset is no component class", [] { TargetAssemblyInfo("Element", Hull(1)); }, true, nullptr},
        {"spawner only stores", [] { SpawnerAssemblyInfo("NoSpawner", std::nullopt, nullptr); }, false, nullptr},
        {"view only stores", [] { UnitVisualScriptInfo(std::nullopt); }, false, nullptr},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure below, as all rows share the same lines.
        SCOPED_TRACE(c.name);
        if (!c.throws) {
            EXPECT_NO_THROW(c.make());
            continue;
        }
        try {
            c.make();
            // Reached only when the constructor returned normally. The failure is recorded without
            // leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// The records keep the class as a string. The getter turns that string into a component type when
// asked, and the setter writes the name of the given type back into it.
TEST_F(AssemblyTest, ClassNamePropertiesResolveTrimmedNamesAndStoreClassNames) {
    AIAssemblyInfo ai("FSMAI");
    EXPECT_EQ(ai.AIScript(), &engine::ComponentTypeOf<FSMAI>());
    // Writing the field skips the constructor's check, so the getter can meet an unknown name
    // later. It then answers null instead of throwing.
    ai.aIScriptS = "Nothing";
    EXPECT_EQ(ai.AIScript(), nullptr);
    ai.SetAIScript(&engine::ComponentTypeOf<TowerAI>());
    EXPECT_EQ(ai.aIScriptS, "TowerAI");
    BaseAssemblyInfo base("UnitBase", BaseStats());
    base.SetBaseScript(&engine::ComponentTypeOf<StaticBase>());
    EXPECT_EQ(base.BaseScriptS, "StaticBase");
}

// Assembles the unit of Walker and compares each part with the numbers in its record.
TEST_F(AssemblyTest, AssemblesEveryPartFromItsRecord) {
    // The record is a temporary and is gone after this statement; everything below is read from
    // the object alone.
    engine::GameObject* go = Assembler::Assemble(Walker("Walker"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "Walker");
    EXPECT_EQ(go->layer, MyLayers::UNITS_LAYER);
    // The object comes back switched off. The searches through its children below pass true and
    // find the guns and the view all the same.
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform().parent(), &glassCase->transform());
    // A squared length below 1e-10 means less than 1e-5 units off, which leaves room for float
    // rounding.
    EXPECT_LT((go->transform().localPosition()).sqrMagnitude(), 1e-10f);

    auto* target = go->GetComponent<UnitTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->MaxHP(), 50);
    EXPECT_EQ(target->Armor(), 3);
    EXPECT_EQ(target->TargetType(), ObjectType::INFANTRY);
    EXPECT_EQ(target->ObjectId(), "Walker");

    // Name and damage are joined into one text per gun, so a single comparison covers the number
    // of guns, their order, their numbering and their stats.
    std::vector<std::string> guns;
    for (Attacker* gun : go->GetComponentsInChildren<Attacker>(true)) {
        // The cast to int makes the text "7" rather than "7.000000".
        guns.push_back(gun->gameObject()->name + " " + std::to_string(static_cast<int>(gun->Damage())));
        // Each gun has an object of its own directly under the unit, on another layer than the
        // unit itself.
        EXPECT_EQ(gun->gameObject()->layer, MyLayers::IGNORE_LAYER);
        EXPECT_EQ(gun->transform()->parent(), &go->transform());
    }
    EXPECT_EQ(guns, (std::vector<std::string>{"gun0 7", "gun1 9"}));

    auto* movement = go->GetComponent<Movement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->MoveSpeed(), 4);
    EXPECT_NE(go->GetComponent<FSMAI>(), nullptr);

    auto* base = go->GetComponent<UnitBase>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Level(), 3);
    EXPECT_EQ(base->RangeOfView(), 5);
    // Type and id are not part of BaseStats. They come from the record of the whole object, and
    // the target above got the same two.
    EXPECT_EQ(base->MyObjectType(), ObjectType::INFANTRY);
    EXPECT_EQ(base->ObjectId(), "Walker");

    auto* view = go->GetComponentInChildren<UnitVisual>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->transform().parent(), &go->transform());
    EXPECT_EQ(view->WalkSpeed, 2);
    EXPECT_FALSE(log.Contains("Object with no model"));
    EXPECT_FALSE(log.Contains("error in model creation"));
}

// Two log lines are told apart here: one for an object without a model, one for a failed creation.
// An empty model name raises both, a missing view record only the first, a wrong path only the
// second. In none of these cases may the assembly stop.
TEST_F(AssemblyTest, ModelFailuresAreLoggedAndAssemblyGoesOn) {
    struct Case {
        const char* name;
        std::shared_ptr<UnitVisualScriptInfo> view;
        int noModel;        // count of " Object with no model. id: Thing"
        std::string failed; // the "error in model creation" line expected, or ""
        bool cube;
    };
    // A view record without stats has no model name to offer, so it is expected to behave like the
    // empty name: both errors, an empty original string and the cube.
    auto noStats = std::make_shared<UnitVisualScriptInfo>(std::nullopt);
    noStats->UnitVisualScriptS = "UnitVisual";
    const std::vector<Case> cases = {
        {"no view record", nullptr, 1, "", false},
        {"no model named: a cube, which has no view", View(""), 1,
         "error in model creation. id: Thing Original string: ", true},
        {"a model that does not exist", View("Units/NoSuchModel"), 0,
         "error in model creation. id: Thing Original string: Units/NoSuchModel", false},
        {"a view record without stats", noStats, 1, "error in model creation. id: Thing Original string: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the counts would include the errors of the rows before.
        log.Clear();
        // Nothing but a target and the view is given, so the view is the one thing that differs
        // between rows.
        ObjectAssemblyInfo info(ObjectType::INFANTRY, "Thing", nullptr, {}, nullptr, nullptr, nullptr,
                                std::make_shared<TargetAssemblyInfo>("BasicTarget", Hull(10)), c.view);
        engine::GameObject* go = Assembler::Assemble(info);
        ASSERT_NE(go, nullptr);
        // The target proves that the rest of the object was built although the model failed.
        EXPECT_NE(go->GetComponent<BasicTarget>(), nullptr);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, " Object with no model. id: Thing"), c.noModel);
        // First the number of such errors by their common beginning, then below the full text with
        // id and path.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "error in model creation"), c.failed.empty() ? 0 : 1);
        if (!c.failed.empty()) {
            EXPECT_TRUE(log.Contains(c.failed));
        }
        // No other part in these records should bring a renderer, so finding one means the cube
        // was made.
        engine::MeshRenderer* cube = go->GetComponentInChildren<engine::MeshRenderer>(true);
        EXPECT_EQ(cube != nullptr, c.cube);
        if (cube) {
            EXPECT_EQ(cube->transform()->localScale().x, 50);
            // The cube is for show; with a collider it would take part in physics.
            EXPECT_EQ(cube->GetComponent<engine::Collider>(), nullptr);
        }
    }
}

// The template is active, has no parent and stands at a position of its own. The copies must be
// inactive and under the glass case, so doing that work on the template itself would show in the
// last checks.
TEST_F(AssemblyTest, ATemplateIsCopiedAndStaysUntouched) {
    engine::GameObject* tmpl = Make("Tower template");
    tmpl->transform().SetPosition({1, 2, 3});
    ObjectAssemblyInfo info;
    info.ObjectId = "ignored";
    info.MyTemplate = tmpl;
    engine::GameObject* first = Assembler::Assemble(info);
    // A second call with the same record has to give another object, not the first copy again.
    engine::GameObject* second = Assembler::Assemble(info);
    EXPECT_NE(first, tmpl);
    EXPECT_NE(first, second);
    for (engine::GameObject* go : {first, second}) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform().parent(), &glassCase->transform());
    }
    EXPECT_TRUE(tmpl->activeSelf());
    EXPECT_EQ(tmpl->transform().parent(), nullptr);
    EXPECT_EQ(tmpl->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_FALSE(log.Contains("Object with no model")); // a template needs no view record
}

// The spawner's record names a carrier object that holds a record, not a finished unit. Assembling
// the nest has to assemble that inner record too and hand the result to the spawner.
TEST_F(AssemblyTest, ASpawnerGetsItsOwnAssembledUnit) {
    engine::GameObject* carrier = Make("Carrier");
    auto* record = carrier->AddComponent<ObjectAssemblyObject>();
    record->Info = std::make_shared<ObjectAssemblyInfo>();
    record->Info->ObjectId = "Minion";
    record->Info->MyTargetS = std::make_shared<TargetAssemblyInfo>("BasicTarget", Hull(5));

    ObjectAssemblyInfo info;
    info.ObjectId = "Nest";
    // The 2 and the 4 come back below as SpawnDelay and MaxSpawnUnits.
    info.MySpawnerS = std::make_shared<SpawnerAssemblyInfo>(
        "Spawner", SpawnerStats(UnitSpawnStyle::DEFAULT, 2, 4), carrier);
    engine::GameObject* nest = Assembler::Assemble(info);
    auto* spawner = nest->GetComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* minion = spawner->UnitToSpawn();
    ASSERT_NE(minion, nullptr);
    // The name Minion, not Carrier, shows that the unit was built from the inner record.
    EXPECT_EQ(minion->name, "Minion");
    EXPECT_NE(minion->GetComponent<BasicTarget>(), nullptr);
    EXPECT_FALSE(minion->activeSelf());
    EXPECT_EQ(minion->transform().parent(), &glassCase->transform());
    EXPECT_EQ(spawner->MaxSpawnUnits(), 4);
    EXPECT_EQ(spawner->SpawnDelay(), 2);
}

// Checks how deep a copy goes. Guns, base, movement and target become records of their own, the AI
// and view records are shared, and the template is left out.
TEST_F(AssemblyTest, ClonesCopyPartRecordsAndShareTheAIAndView) {
    ObjectAssemblyInfo info = Walker("Walker");
    info.MyTemplate = Make("Template");
    std::shared_ptr<ObjectAssemblyInfo> copy = info.Clone();
    EXPECT_EQ(copy->ObjectId, "Walker");
    EXPECT_EQ(copy->MyObjectType, ObjectType::INFANTRY);
    // Equal pointers: a change to the AI or view record through one owner is seen by the other.
    EXPECT_EQ(copy->MyAIs, info.MyAIs);
    EXPECT_EQ(copy->MyUnitVisualS, info.MyUnitVisualS);
    EXPECT_FALSE(copy->MyTemplate);
    ASSERT_EQ(copy->MyAttackersS.size(), 3u);
    EXPECT_NE(copy->MyAttackersS[0], info.MyAttackersS[0]);
    // Different pointers alone would not show whether the stats are shared. Writing 100 into the
    // copy and still reading 7 in the source does.
    copy->MyAttackersS[0]->Stats->Damage = 100;
    EXPECT_EQ(info.MyAttackersS[0]->Stats->Damage, 7);
    ASSERT_TRUE(copy->MyBaseS && copy->MyMovementS && copy->MyTargetS);
    EXPECT_NE(copy->MyBaseS, info.MyBaseS);
    copy->MyTargetS->Stats->HP = 1;
    EXPECT_EQ(info.MyTargetS->Stats->HP, 50);

    // Leaves a base record in the state its constructor would refuse. Clone answers null for it
    // instead of throwing, and the copy of the whole object then simply has no base.
    info.MyBaseS->Stats.reset();
    EXPECT_EQ(info.MyBaseS->Clone(), nullptr);
    EXPECT_EQ(info.Clone()->MyBaseS, nullptr);
    // For a record without guns the two calls differ: MyAttackers answers null, CloneAttackers an
    // empty list.
    EXPECT_EQ(ObjectAssemblyInfo().MyAttackers(), nullptr);
    EXPECT_TRUE(ObjectAssemblyInfo().CloneAttackers().empty());

    engine::GameObject* parent = Make("Parent");
    // The unit has a parent so that the test can see the copied unit placed under the same one.
    engine::GameObject* unit = Make("Unit", &parent->transform());
    SpawnerAssemblyInfo spawner("Spawner", SpawnerStats(), unit);
    std::shared_ptr<SpawnerAssemblyInfo> spawnerCopy = spawner.Clone();
    ASSERT_TRUE(spawnerCopy->UnitToSpawn);
    EXPECT_NE(spawnerCopy->UnitToSpawn.get(), unit);
    EXPECT_EQ(spawnerCopy->UnitToSpawn->transform().parent(), &parent->transform());
}

} // namespace
