// The game's own content: every data asset loads, every template builds and
// runs a few frames without a logged problem, and the design data keeps the
// promises the code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/RocketDisabler.h"
#include "battle/ShieldActivator.h"
#include "battle/SimpleWatcher.h"
#include "battle/TowerBase.h"
#include "battle/TowerDisableOnKill.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "core/DataAssetDatabase.h"
#include "core/MyAssetStaticManager.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/content/SampleTypes.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "visuals/DefaultUnitVisual.h"
#include "core/Basis.h"
#include "battle/ModuleAttacker.h"
#include "visuals/MortarTowerVisual.h"
#include "visuals/GaussTowerVisual.h"
#include "visuals/RocketTowerVisual.h"
#include "visuals/DisruptorTowerVisual.h"
#include "visuals/LaserTowerVisual.h"
#include "visuals/GatlingTowerVisual.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// "<Type>/<name>" of every asset file, or the resource path of every template file.
std::vector<std::string> ContentFiles(const std::string& folder, bool recursive) {
    // The iterators below throw when this folder does not exist, so a wrong content root fails the
    // calling test with an exception instead of passing for an empty folder.
    const fs::path dir = fs::path(engine::Content::DefaultRoot()) / folder;
    std::vector<std::string> out;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file() || e.path().extension() != ".json") return;
        fs::path rel = fs::relative(e.path(), dir);
        // Called without an argument, replace_extension strips the ending, so
        // "UnitStats/Grunt.json" becomes "UnitStats/Grunt". The generic form keeps forward slashes
        // on every platform, and callers split the result at '/'.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    };
    // The flat mode goes exactly one folder deep and skips files lying directly in the root, so
    // each of its results holds exactly one slash and can be cut into a type and a name. Recursive
    // results may have any depth and are used whole as resource paths.
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) add(e);
    } else {
        for (const auto& type : fs::directory_iterator(dir))
            if (type.is_directory())
                for (const auto& e : fs::directory_iterator(type.path())) add(e);
    }
    // Directory order is unspecified; sorting makes the tests load things, and report failures, in
    // the same order on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Shared ground of the content tests: assets and templates come from the engine's Content system,
// the design lists from the data registry. The inherited log gathers entries across a whole test,
// so a test that wants to blame one subject has to clear it in between.
class GameData : public testing_support::EngineFixture {
protected:
    // The constructor runs before any test body, so the types are registered before the first
    // asset or template is asked for.
    GameData() { engine::RegisterSampleTypes(); }

    engine::Content& content() { return engine.System<engine::Content>(); }
    DataAssetDatabase* db() { return DataAssetDatabase::Link(); }

    // Reads everything logged since the last clear, not just the latest step; `what` only labels
    // the failure. Entries of levels other than error and warning are let through.
    void ExpectQuietLog(const std::string& what) {
        for (const engine::LogEntry& e : log.Entries())
            EXPECT_TRUE(e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning)
                << what << ": " << e.text;
    }

    // `type` is the folder name and T the class the assets are read as; the two have to match. An
    // asset that does not load as T is left out of the result without a failure here, since
    // EveryAssetLoads is the test that reports broken assets.
    template <class T> std::vector<T*> AssetsOf(const std::string& type) {
        std::vector<T*> out;
        for (const std::string& file : ContentFiles("assets", false)) {
            // The slash belongs to the prefix: "UnitStats/" picks the files of that folder only,
            // while a bare "Unit" would also match it.
            if (file.rfind(type + "/", 0) != 0) continue;
            if (T* a = content().LoadAsset<T>(file.substr(type.size() + 1))) out.push_back(a);
        }
        return out;
    }
};

TEST_F(GameData, EveryAssetLoads) {
    const std::vector<std::string> files = ContentFiles("assets", false);
    // Without this an empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const size_t slash = file.find('/');
        // The path is cut at its slash, "UnitStats/Grunt" giving type "UnitStats" and name
        // "Grunt". Only the first problem of a file is printed, so fixing it may bring up the
        // next.
        const std::vector<std::string> problems = content().CheckAsset(file.substr(0, slash), file.substr(slash + 1));
        EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems.front());
    }
    ExpectQuietLog("loading the assets");
}

TEST_F(GameData, EveryTemplateBuildsAndRuns) {
    // As in the game, which always has a language: panels take their titles when they are made.
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    const std::vector<std::string> files = ContentFiles("templates", true);
    ASSERT_FALSE(files.empty());
    // One set of designs is made before the loop and stays alive through it, because every tower
    // built below is bound to the same prototype.
    engine::GameObject* designs = engine::Instantiate(*content().LoadTemplate("Prototypes/DefaultPrototypes"));
    Prototype* design = designs->GetComponentInChildren<Prototype>(true);
    ASSERT_NE(design, nullptr);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        engine::GameObject* tmpl = content().LoadTemplate(path);
        // A failed ASSERT leaves the whole test, so templates later in the sorted list are not
        // tried; a logged problem is only an EXPECT and lets the loop go on.
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* copy = engine::Instantiate(*tmpl);
        ASSERT_NE(copy, nullptr);
        // The builder binds a new tower to its design before its first frame.
        if (auto* tower = copy->GetComponent<TowerBase>()) tower->Init(design, CurrentDropAreaBonus::None);
        // Three frames let start-up and per-frame code run before the copy goes away.
        Step(3);
        engine::Destroy(copy);
        // The log is read only after a frame that follows the destruction, so a problem logged
        // during teardown is charged to this template too.
        Step(1);
        ExpectQuietLog(path);
        // Otherwise one template's warning would be reported again for every template after it.
        log.Clear();
    }
}

TEST_F(GameData, BasesCoverEveryTowerKindAndEveryLevel) {
    // Used twice: each basis has to be named here, and at the end the names seen have to equal
    // this set. A new tower kind needs an entry here and in the template table of the last test.
    const std::set<std::string> kinds = {"Arrows", "Rocket", "RocketPremium", "Laser", "LaserPremium",
                                         "Gauss", "GaussPremium", "Mortar", "Disruptor"};
    std::set<std::string> seen;
    for (Basis* b : db()->MyTowerBasis) {
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->Name);
        EXPECT_TRUE(kinds.count(b->Name)) << "a kind the tower registries know";
        // insert answers false in `second` when the name is already there, which is how a
        // duplicate basis shows up.
        EXPECT_TRUE(seen.insert(b->Name).second) << "one basis per kind";
        // Sixteen prices (the build and fifteen level-ups) and a factor for every level up to the top.
        EXPECT_GE(b->BaseLevelUpCost.size(), 16u);
        // With sixteen prices each list needs at least seventeen factors. is_sorted accepts equal
        // neighbours, so a level may leave a stat as it was but may not lower it.
        for (const auto* inc : {&b->BaseDmgInc, &b->BaseASInc, &b->BaseRangeInc}) {
            EXPECT_GE(inc->size(), b->BaseLevelUpCost.size() + 1);
            EXPECT_TRUE(std::is_sorted(inc->begin(), inc->end())) << "a level-up never weakens the tower";
        }
        // all_of is true for an empty list; it is the size check above that rejects one.
        EXPECT_TRUE(std::all_of(b->BaseLevelUpCost.begin(), b->BaseLevelUpCost.end(), [](int c) { return c > 0; }));
        EXPECT_GT(b->BaseDamage, 0);
        EXPECT_GT(b->BaseAttackSpeed, 0);
        EXPECT_GT(b->BaseRange, 0);
        // Rocket and mortar hits are area hits only: without an area they would deal nothing.
        if (b->Name.find("Rocket") != std::string::npos || b->Name == "Mortar") {
            EXPECT_GT(b->BaseAOE, 0);
        }
    }
    // Unknown and repeated names were reported in the loop; this adds the opposite case, a kind
    // that has no basis.
    EXPECT_EQ(seen, kinds);
    // The start energy of the first mission builds at least two towers of the cheapest kind.
    int cheapest = db()->MyTowerBasis.front()->BaseLevelUpCost[0];
    // Entry 0 is the build price, the later ones are level-ups. If the cheapest build costs 50,
    // the first mission has to start with at least 100 energy.
    for (Basis* b : db()->MyTowerBasis) cheapest = std::min(cheapest, b->BaseLevelUpCost[0]);
    EXPECT_GE(db()->GetMission(1)->StartEnergy, 2 * cheapest);
}

TEST_F(GameData, RegistryListsElementsUpgradesSkillsAndModules) {
    DataAssetDatabase* r = db();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->MyElements.size(), 5u);
    for (size_t i = 0; i < r->MyElements.size(); ++i) {
        // An element's place in the list has to equal its enum value, so reordering either one
        // alone breaks this. Each element also carries as many damage factors as there are
        // elements.
        EXPECT_EQ(static_cast<size_t>(r->MyElements[i]->EType), i);
        EXPECT_EQ(r->MyElements[i]->DamageK.size(), 5u);
    }
    for (const char* name : {"Damage", "AtkSpeed", "HighDamage", "HighAtkSpeed"})
        EXPECT_NE(r->FindUpgradeByName(name), nullptr) << name;
    for (SkillType t : {SkillType::DubleDame, SkillType::Stun, SkillType::Energy}) {
        SkillData* s = r->FindSkillByType(t);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->DataItems.empty());
    }
    EXPECT_NE(r->bonusData, nullptr);
    EXPECT_NE(r->InfinityLevel, nullptr);
    // Missions count from 1 while the list counts from 0: the entry at index 0 must have level 1,
    // the one at index 9 level 10.
    for (size_t i = 0; i < r->MyMissions.size(); ++i) EXPECT_EQ(r->MyMissions[i]->Level, static_cast<int>(i) + 1);

    // Every module asset in content is in the registry, once.
    std::set<const engine::Asset*> listed(r->MyModules.begin(), r->MyModules.end());
    // The set drops repeats, so equal sizes mean that no module is listed twice.
    EXPECT_EQ(listed.size(), r->MyModules.size());
    for (const std::string& file : ContentFiles("assets", false)) {
        const size_t slash = file.find('/');
        engine::Asset* a = content().LoadAsset(file.substr(0, slash), file.substr(slash + 1));
        // The cast finds modules by their class, whatever folder they lie in. Lookup is by
        // pointer, so it relies on the content system handing out the same object the registry
        // holds. An asset that fails to load is null, fails the cast and is passed over.
        if (dynamic_cast<ModulePrototype*>(a)) {
            EXPECT_TRUE(listed.count(a)) << file;
        }
    }

    // The upgrade tree offers registry upgrades at five levels or more (the old-player check reads a fifth).
    auto* tree = content().LoadAsset<UpgradeTree>("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_GE(tree->list.size(), 5u);
    // An upgrade offered by the tree has to be the very object in the registry, not an equal one,
    // because the search compares pointers.
    for (const LevelTreeItem& level : tree->list) {
        EXPECT_FALSE(level.list.empty());
        for (Upgrade* u : level.list)
            EXPECT_NE(std::find(r->MyUpgrades.begin(), r->MyUpgrades.end(), u), r->MyUpgrades.end());
    }
}

TEST_F(GameData, UnitKindsCoverEveryModelAndRole) {
    std::vector<UnitStats*> all = AssetsOf<UnitStats>("UnitStats");
    const std::vector<HydraStats*> hydras = AssetsOf<HydraStats>("HydraStats");
    // Splitting units are a kind of UnitStats kept in a folder of their own; joined to the list,
    // they have to meet the same rules as the plain units.
    all.insert(all.end(), hydras.begin(), hydras.end());
    std::set<ModelEnum> models;
    // These gather over the whole list: one unit of each sort is enough.
    bool laserResistant = false, shielded = false;
    for (UnitStats* u : all) {
        SCOPED_TRACE(u->name);
        EXPECT_GT(u->MoveSpeed, 0);
        EXPECT_GT(u->MaxHp, 0);
        EXPECT_GT(u->Energy, 0);
        EXPECT_NE(u->MyElement, nullptr);
        models.insert(u->model);
        laserResistant |= u->UnitArmorType == ArmorType::LASER_RESIST;
        shielded |= u->MaxShield > 0;
    }
    // The set counts distinct models, so several units may share one. A new model kind raises this
    // number and needs a unit that uses it.
    EXPECT_EQ(models.size(), 15u) << "every model kind has a unit kind";
    EXPECT_TRUE(laserResistant);
    EXPECT_TRUE(shielded);
    for (HydraStats* h : hydras) EXPECT_FALSE(h->childs.empty()) << h->name;
}

TEST_F(GameData, EnemyTemplatesCarryAModelPerKindAndTheAbilities) {
    for (const char* path : {"Units/EnemyUnit", "Units/FlyingUnit"}) {
        SCOPED_TRACE(path);
        engine::GameObject* tmpl = content().LoadTemplate(path);
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* unit = engine::Instantiate(*tmpl);
        ASSERT_NE(unit->GetComponent<UnitBase>(), nullptr);
        auto* view = unit->GetComponentInChildren<DefaultUnitVisual>(true);
        ASSERT_NE(view, nullptr);
        // Models are visited by number from 0 to Paladin; an enumerator placed after Paladin would
        // be missed unless this bound moves with it.
        for (int m = 0; m <= static_cast<int>(ModelEnum::Paladin); ++m) {
            // The current model and its data are read only after this call. One unit goes through
            // all the models in turn, so switching from one to the next is tried as well.
            view->ActivateModel(static_cast<ModelEnum>(m));
            ASSERT_TRUE(view->CurrentModel) << m;
            EXPECT_TRUE(view->CurrentModel->activeSelf());
            ASSERT_TRUE(view->CurrentModelData);
            EXPECT_FALSE(view->CurrentModelData->myRenderers.empty());
        }
        // These are dereferenced right below, so a missing one has to end the test here.
        ASSERT_TRUE(view->RocketDisabler && view->TowerDisabler && view->Paladin);
        auto* rocket = view->RocketDisabler->gameObject()->GetComponent<RocketDisabler>();
        ASSERT_NE(rocket, nullptr);
        ASSERT_TRUE(rocket->watcher);
        EXPECT_EQ(rocket->watcher->Side, 1) << "it watches the towers";
        EXPECT_NE(view->TowerDisabler->gameObject()->GetComponent<TowerDisableOnKill>(), nullptr);
        auto* shield = view->Paladin->gameObject()->GetComponent<ShieldActivator>();
        ASSERT_NE(shield, nullptr);
        ASSERT_TRUE(shield->watcher);
        EXPECT_EQ(shield->watcher->Side, 2) << "it watches its fellow units";
        // The shield's target must be this copy's own component; a reference still pointing into
        // the template would fail.
        EXPECT_EQ(shield->myTarget.get(), unit->GetComponent<UnitTarget>());
        // An evaded hit shows its label instead of logging a missing template.
        log.Clear();
        view->Write(std::string("evaded"));
        ExpectQuietLog("an evade label");
        engine::Destroy(unit);
        Step(1);
    }
}

TEST_F(GameData, DefaultPrototypesHoldTheFirstThreeBases) {
    engine::GameObject* tmpl = content().LoadTemplate("Prototypes/DefaultPrototypes");
    ASSERT_NE(tmpl, nullptr);
    std::vector<Prototype*> protos = tmpl->GetComponentsInChildren<Prototype>(true);
    // The size is asserted because the order matters below: ids run from prototype_0 to
    // prototype_8 in the order the components are found.
    ASSERT_EQ(protos.size(), 9u);
    const char* bases[] = {"Arrows", "Laser", "Rocket"};
    for (size_t i = 0; i < protos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(protos[i]->PrototypeId, "prototype_" + std::to_string(i));
        EXPECT_EQ(protos[i]->MyElement, db()->GetElement(ElementType::None));
        // Only indexes 0 to 2 come with a basis; 3 to 8 must be empty.
        if (i < 3) {
            EXPECT_EQ(protos[i]->MyBasis, db()->FindBasisByName(bases[i]));
        } else {
            EXPECT_EQ(protos[i]->MyBasis, nullptr);
        }
    }
}

TEST_F(GameData, SceneRegistryTemplateListsWhatTheDataRegistryLists) {
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    engine::GameObject* tmpl = content().LoadTemplate("Services/AssetRegistry");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* copy = engine::Instantiate(*tmpl);
    auto* reg = copy->GetComponent<MyAssetStaticManager>();
    ASSERT_NE(reg, nullptr);
    // No frame has run since the copy was made, so the link has to be set by instantiating alone.
    ASSERT_EQ(MyAssetStaticManager::Link.get(), reg);
    // Menus and battles ask the scene registry; the shop and the gifts ask the data registry.
    EXPECT_EQ(reg->allModules, db()->MyModules);
    EXPECT_EQ(reg->allBasis, db()->MyTowerBasis);
    EXPECT_EQ(reg->allUpgrade, db()->MyUpgrades);
    EXPECT_EQ(reg->skills, db()->MySkills);
    ASSERT_FALSE(reg->upgradeList.empty());
    ASSERT_FALSE(reg->unitStatsPoolList.empty());
    for (const auto* tier : {&reg->costTear1, &reg->costTear2}) {
        ASSERT_FALSE(tier->empty());
        EXPECT_TRUE(std::is_sorted(tier->begin(), tier->end())) << "a further copy never costs less";
    }
    // Only the first prices are compared; later ones may overlap between the tiers.
    EXPECT_LT(reg->costTear1.front(), reg->costTear2.front()) << "second-tier classes cost more";
    // The text key is built from the asset's name, so renaming an element asset means renaming its
    // title key as well.
    for (Element* e : db()->MyElements) EXPECT_TRUE(engine::Localization::Exists("element/element_title_" + e->name)) << e->name;
    for (Basis* b : db()->MyTowerBasis) {
        SCOPED_TRACE(b->Name);
        EXPECT_FALSE(MyAssetStaticManager::GetTitleBasis(b).empty());
        // Bases may share a sprite; what is ruled out is falling back to the lock icon.
        EXPECT_NE(MyAssetStaticManager::GetSpriteNameByBasis(b), MyAssetStaticManager::LockIconName);
    }
    engine::Destroy(copy);
    Step(1);
    ExpectQuietLog("the scene registry");
}

// Each instantiation is a plain function of one signature, which lets the table below hold a
// different view class per row.
template <class View> bool HasView(engine::GameObject* o) { return o->GetComponentInChildren<View>(true) != nullptr; }

// The builder makes each basis's tower from the template the scene registry names for it; that
// template has to be a tower with a gun and the view of its kind.
TEST_F(GameData, EveryBasisHasItsTowerTemplateWithTheViewOfItsKind) {
    const std::pair<const char*, bool (*)(engine::GameObject*)> kinds[] = {
        {"Arrows", &HasView<GatlingTowerVisual>},    {"Laser", &HasView<LaserTowerVisual>},
        {"LaserPremium", &HasView<LaserTowerVisual>}, {"Disruptor", &HasView<DisruptorTowerVisual>},
        {"Rocket", &HasView<RocketTowerVisual>},      {"RocketPremium", &HasView<RocketTowerVisual>},
        {"Gauss", &HasView<GaussTowerVisual>},        {"GaussPremium", &HasView<GaussTowerVisual>},
        {"Mortar", &HasView<MortarTowerVisual>},
    };
    std::set<std::string> templates;
    for (const auto& [basisName, isItsView] : kinds) {
        SCOPED_TRACE(basisName);
        Basis* basis = db()->FindBasisByName(basisName);
        ASSERT_NE(basis, nullptr);
        // The null check alone would let through a lookup that answers an unknown name with some
        // other basis.
        ASSERT_EQ(basis->Name, basisName) << "no fallback to another basis";
        auto* design = Make("Design")->AddComponent<Prototype>();
        design->MyBasis = basis;
        const std::string name = MyAssetStaticManager::GetTemplateName(design);
        // Premium kinds share a view class with their plain kind but still need a template of
        // their own.
        EXPECT_TRUE(templates.insert(name).second) << "one template per basis";
        engine::GameObject* tmpl = content().LoadTemplate(name);
        ASSERT_NE(tmpl, nullptr) << name;
        EXPECT_NE(tmpl->GetComponent<TowerBase>(), nullptr);
        // The tower component has to sit on the template's root, while gun and view may be on a
        // child. The limit of 0.99 in the direction check is a cosine: a tilt of up to about 8
        // degrees passes.
        auto* gun = tmpl->GetComponentInChildren<ModuleAttacker>(true);
        ASSERT_NE(gun, nullptr);
        // The gun's range capsule lies along its forward axis: upright, it reaches flyers all round.
        EXPECT_GT(engine::Vector3::Dot(gun->transform()->forward(), engine::Vector3::up()), 0.99f);
        EXPECT_TRUE(isItsView(tmpl)) << name;
    }
}

} // namespace
