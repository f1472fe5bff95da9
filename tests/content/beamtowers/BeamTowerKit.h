#pragma once
// The tower test level with one of the game's own tower templates built on the
// spot the way the level's tower builder does, bound to a design on the
// registry's basis of that kind, and the game's own enemy templates and unit
// stats walking the path past it.
#include <functional>
#include <ostream>
#include <string>

#include "battle/TowerAI.h"
#include "core/Element.h"
#include "engine/content/Content.h"
#include "visuals/TowerVisual.h"
#include "visuals/beamviews/KindKit.h"

namespace beam_towers {

struct KindCase {
    const char* name;       // the tower template
    const char* basis;      // the registry's basis of that kind
    bool hitsFlying;
};

inline const KindCase kKinds[] = {
    {"GatlingTower", "Arrows", true},
    {"LaserTower", "Laser", true},
    {"LaserTowerpremium", "LaserPremium", true},
    {"DisruptorTower", "Disruptor", false},
};

inline void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

inline std::string KindName(const testing::TestParamInfo<KindCase>& i) { return i.param.name; }

struct Placed {
    game::TowerBase* tower = nullptr;
    game::ModuleAttacker* gun = nullptr;
    game::TowerVisual* view = nullptr;
    engine::GameObject* go = nullptr;
};

class RealTowerScene : public kinds_test::KindScene {
protected:
    void SetUp() override {
        KindScene::SetUp();
        // The level's enemy watcher hears every death; this level has none.
        game::Messenger<game::UnitBase*>::AddListener(game::GameEvents::ObjectDieEnd, deaths_);
    }
    void TearDown() override {
        game::Messenger<game::UnitBase*>::RemoveListener(game::GameEvents::ObjectDieEnd, deaths_);
        KindScene::TearDown();
    }

    engine::Content& content() { return engine.System<engine::Content>(); }

    // A design on the registry's basis `basisName`, with the element of that name ("" for none).
    void Design(const std::string& basisName, const std::string& element = "") {
        game::DataAssetDatabase* registry = game::DataAssetDatabase::Link();
        ASSERT_NE(registry, nullptr);
        game::Basis* real = nullptr;
        for (game::Basis* b : registry->MyTowerBasis)
            if (b && b->Name == basisName) real = b;
        ASSERT_NE(real, nullptr) << basisName;
        proto->MyBasis = real;
        proto->MyElement = element.empty() ? nullptr : content().LoadAsset<game::Element>(element);
        if (!element.empty()) {
            ASSERT_NE(proto->MyElement, nullptr) << element;
        }
    }

    // Puts a module of the registry into a design slot.
    void Module(int slot, const std::string& type, const std::string& asset) {
        auto* module = dynamic_cast<game::ModulePrototype*>(content().LoadAsset(type, asset));
        ASSERT_NE(module, nullptr) << asset;
        proto->SetModule(slot, module);
    }

    // The template on the spot, bound and activated as the tower builder does; then frames until the
    // spawn dissolve has ended.
    Placed Place(const std::string& templateName) {
        Placed p;
        engine::GameObject* tpl = content().LoadTemplate(templateName);
        EXPECT_NE(tpl, nullptr) << templateName;
        if (!tpl) return p;
        engine.world().BeginBatch();
        p.go = engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
        p.go->transform().SetPosition(spot->transform()->position());
        p.tower = p.go->GetComponent<game::TowerBase>();
        p.view = p.go->GetComponentInChildren<game::TowerVisual>();
        p.tower->Init(proto, game::CurrentDropAreaBonus::None);
        p.tower->DropAreaPosition = spot;
        engine.world().EndBatch();
        spot->SetAvailiable(false);
        spot->SetObstacle(true, true);
        p.gun = p.tower->Gun();
        for (int i = 0; i < 200 && !p.tower->isSpawned; ++i) Step(1, 0.02f);
        EXPECT_TRUE(p.tower->isSpawned) << templateName;
        return p;
    }

    // Units from now on are copies of the game's enemy template `unitTemplate`.
    void UnitsFrom(const std::string& unitTemplate) {
        engine::GameObject* tpl = content().LoadTemplate(unitTemplate);
        ASSERT_NE(tpl, nullptr) << unitTemplate;
        pool->DefaultUnit = tpl->GetComponent<game::UnitBase>();
        pool->PoolUnits.clear();
    }

    // A unit of the game's stats `statsName` released at the pool onto the path.
    game::UnitBase* Release(const std::string& statsName) {
        game::UnitStats* stats = content().LoadAsset<game::UnitStats>(statsName);
        EXPECT_NE(stats, nullptr) << statsName;
        if (!stats) return nullptr;
        return pool->SpawnUnitInPosition(*stats, path, 0, pool->transform()->position(), false, 1, true, false);
    }

    // Frames of 0.02 s until `done` holds or `seconds` have passed; `watch` runs after every frame.
    bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& watch = {}) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            Step(1, 0.02f);
            if (watch) watch();
            if (done()) return true;
        }
        return false;
    }

    // No error or warning but the analytics hooks' own lines of a level-up and a sale.
    testing::AssertionResult QuietLog() {
        for (const engine::LogEntry& e : log.Entries()) {
            if (e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Warning) continue;
            if (e.level == engine::LogLevel::Warning && (e.text == "LevelUpIngameEvent" || e.text == "SellTowerEvent"))
                continue;
            return testing::AssertionFailure() << "logged: " << e.text;
        }
        return testing::AssertionSuccess();
    }

    int deathsHeard = 0;

private:
    const game::Messenger<game::UnitBase*>::Handler deaths_{engine::DelegateKey{this, "deaths"},
                                                            [this](game::UnitBase*) { ++deathsHeard; }};
};

} // namespace beam_towers
