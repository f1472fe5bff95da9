#pragma once
// The player stores over the real SQLite settings file in a temporary folder,
// in a main menu scene, over the game's registry (its "Arrows", "Rocket", "HighDamage" and
// "HighAtkSpeed" are the ones the stores name), with an upgrade of no old name added to it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "core/InventoryHolder.h"
#include "engine/object/Scene.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/PlayerState.h"
#include "support/TempDir.h"

namespace store_kit {

class StoreKit : public testing_support::EngineFixture {
protected:
    StoreKit() {
        sql = engine::Settings::OpenFile(file());
        rangeBoost.name = "RangeBoost";
        rangeBoost.RangeBonus = 0.1f;
        db->MyUpgrades.push_back(&rangeBoost);
        EnterScene(game::DataHolder::MainMenuScene);
    }

    std::filesystem::path file() const { return dir / "settings.sqlite3"; }
    engine::Settings& Store() { return *sql; }
    // What a new run would read: the last flushed state of the file.
    engine::SettingsMap Durable() const { return engine::SqliteSettingsStore(file()).Load(); }
    std::string DurableText(const std::string& key) const {
        const engine::SettingsMap m = Durable();
        auto it = m.find(key);
        return it == m.end() ? std::string() : std::get<std::string>(it->second);
    }
    // An orderly shutdown of the settings and a new run over the same file.
    void RestartSettings() {
        sql.reset();
        sql = engine::Settings::OpenFile(file());
    }

    // A new active scene; the scenes before it stay until unloaded.
    engine::Scene* EnterScene(const std::string& name) {
        engine::Scene* s = engine.world().CreateScene(name);
        engine.world().SetActiveScene(s);
        return s;
    }

    game::Basis* Laser() const { return db->GetBasisByName("Laser"); }
    game::Basis* Mortar() const { return db->GetBasisByName("MortarBasis"); }
    game::Element* ElementOf(game::ElementType t) const { return db->GetElement(t); }
    game::Upgrade* UpgradeNamed(const std::string& n) const { return db->FindUpgradeByName(n); }
    game::ModulePrototype* ModuleOf(const std::string& cls, int level) const { return db->FindModule(cls, level); }

    // Nine scene prototypes: a Laser in slot 0, a Mortar in slot 1, no basis in the others.
    std::vector<game::Prototype*> ScenePrototypes(const std::string& tag = "scene") {
        std::vector<game::Prototype*> out;
        for (int i = 0; i < game::DataHolder::MAX_COUN_PROTOTYPE; ++i) {
            auto* p = Make(tag + " prototype " + std::to_string(i))->AddComponent<game::Prototype>();
            p->PrototypeId = "prototype_" + std::to_string(i);
            p->MyBasis = i == 0 ? Laser() : i == 1 ? Mortar() : nullptr;
            p->MyElement = ElementOf(game::ElementType::None);
            out.push_back(p);
        }
        return out;
    }

    // A prototype store over `protos`, created (awakened) after `setup` has set its fields.
    game::DataHolder* MakeDataHolder(const std::vector<game::Prototype*>& protos,
                                     const std::function<void(game::DataHolder&)>& setup = {}) {
        engine::GameObject* go = Make("DataHolder");
        go->SetActive(false);
        auto* h = go->AddComponent<game::DataHolder>();
        for (game::Prototype* p : protos) h->prototypes.emplace_back(p);
        if (setup) setup(*h);
        go->SetActive(true);
        return h;
    }

    game::InventoryHolder* MakeInventory(const std::function<void(game::InventoryHolder&)>& setup = {}) {
        return testing_support::MakeInventory(setup, "InventoryHolder");
    }

    // Steps frames until the store's loader is done (at most 30).
    int StepUntilLoaded(game::DataHolder& h) {
        int frames = 0;
        while (h.IsLoading() && frames < 30) {
            Step();
            ++frames;
        }
        return frames;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Settings> sql;
    game::DataAssetDatabase* db = game::DataAssetDatabase::Link();
    game::Basis& arrows = *db->FindBasisByName("Arrows");
    game::Basis& rocket = *db->FindBasisByName("Rocket");
    game::Upgrade& highDamage = *db->FindUpgradeByName("HighDamage"); // successors of the old upgrades
    game::Upgrade& highAtkSpeed = *db->FindUpgradeByName("HighAtkSpeed");
    game::Upgrade rangeBoost;
};

} // namespace store_kit
