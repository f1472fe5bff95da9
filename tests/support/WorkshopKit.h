#pragma once
// The main menu with its real stores, for the workshop and the module shop:
// balances and owned things are given through the stores' own events, taps go
// through the UI test driver, and Reopen() destroys the stores and loads the
// menu again, so what they read back is what was stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "core/GameEvents.h"
#include "core/InventoryHolder.h"
#include "core/Messenger.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/ui/UITestDriver.h"
#include "battle/TowerBase.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace testing_support {

class WorkshopKit : public EngineFixture {
protected:
    static constexpr auto kQuiet = game::MessengerMode::DONT_REQUIRE_LISTENER;
    static constexpr const char* W = "MenuUI/Workshop";

    void SetUp() override {
        ASSERT_TRUE(UseGameTexts());
        // A returning player: the menu opens on the map, not on the opening gift queue,
        engine::Settings::Current().SetInt(game::GameEvents::LevelGiftGotten, 0);
        // who has had a module before, so the first module's prompt does not cover the screens.
        engine::Settings::Current().SetInt("HAS_MODES", 1);
        OpenMenu();
        Listen(true);
    }
    void TearDown() override { Listen(false); }

    void OpenMenu() {
        ASSERT_TRUE(LoadGameScene(engine, "MainMenuScene"));
        for (int i = 0; i < 60 && (!game::DataHolder::Link || game::DataHolder::Link->IsLoading()); ++i) Step();
        Step(2);
        ASSERT_TRUE(game::DataHolder::Link && game::InventoryHolder::Link);
    }
    // The stores end and the menu starts again over the same stored settings.
    void Reopen() {
        engine::DestroyImmediate(game::DataHolder::Link->gameObject());
        engine::DestroyImmediate(game::InventoryHolder::Link->gameObject());
        OpenMenu();
    }

    game::InventoryHolder& Inventory() const { return *game::InventoryHolder::Link; }
    game::Prototype& Proto(int i) const { return *game::DataHolder::Link->GetPrototype(i); }
    void SetGold(int gold) {
        const int have = Inventory().Gold();
        if (gold > have) game::Messenger<int, game::ResourceOrigin>::Broadcast(game::GameEvents::AddGold, gold - have, game::ResourceOrigin::Earned, kQuiet);
        if (gold < have) game::Messenger<int>::Broadcast(game::GameEvents::SpendGold, have - gold, kQuiet);
    }
    void SetCrystals(int crystals) {
        const int have = Inventory().Crystals();
        if (crystals > have)
            game::Messenger<int, game::ResourceOrigin>::Broadcast(game::GameEvents::AddCrystal, crystals - have, game::ResourceOrigin::Earned, kQuiet);
        if (crystals < have) game::Messenger<int>::Broadcast(game::GameEvents::SpendCrystal, have - crystals, kQuiet);
    }
    static game::ModulePrototype* Module(const std::string& cls, int level) { return game::DataAssetDatabase::FindModuleS(cls, level); }
    void GiveModule(const std::string& cls, int level) {
        game::Messenger<game::ModulePrototype*>::Broadcast(game::GameEvents::AddModulePrototype, Module(cls, level), kQuiet);
    }
    void GiveElement(game::ElementType type) {
        game::Messenger<game::Element*>::Broadcast(game::GameEvents::AddElementToInventory, game::DataAssetDatabase::GetElementS(type), kQuiet);
    }
    int Owned(const std::string& cls, int level) const {
        int n = 0;
        for (const game::ModulePrototype* m : Inventory().inventoryModule) n += m && m->SpriteName() == cls && m->level == level;
        return n;
    }
    static std::string SlotText(const game::Prototype& p, int slot) {
        const game::ModulePrototype* m = slot < static_cast<int>(p.MyModes.size()) ? p.MyModes[slot] : nullptr;
        return m ? m->SpriteName() + "_" + std::to_string(m->level) : "";
    }

    engine::GameObject* Find(const std::string& path) const { return driver.FindObject(path); }
    template <class T> T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(driver.Click(path)) << path;
        Step(2);
    }
    // The last tower the battle's builder put under "UnitsMap", or none.
    game::TowerBase* BuiltTower() const {
        game::TowerBase* tower = nullptr;
        for (engine::Transform* child : Find("UnitsMap")->transform().children())
            if (auto* t = child->gameObject()->GetComponent<game::TowerBase>()) tower = t;
        return tower;
    }
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }

    engine::UITestDriver driver{engine};
    std::vector<std::string> confirms;
    std::vector<std::string> sounds;

private:
    void Listen(bool add) {
        using MC = game::Messenger<std::function<void()>, std::string>;
        using MS = game::Messenger<std::string, float>;
        const engine::Delegate<void(std::function<void()>, std::string)> c{engine::DelegateKey{this, "confirm"},
                                                                       [this](std::function<void()>, std::string t) { confirms.push_back(t); }};
        const engine::Delegate<void(std::string, float)> s{engine::DelegateKey{this, "sound"},
                                                         [this](std::string n, float) { sounds.push_back(n); }};
        if (add) {
            MC::AddListener(game::GameEvents::ShowConfirmWindow, c);
            MS::AddListener(game::GameEvents::PlaySound, s);
        } else {
            MC::RemoveListener(game::GameEvents::ShowConfirmWindow, c);
            MS::RemoveListener(game::GameEvents::PlaySound, s);
        }
    }
};

} // namespace testing_support
