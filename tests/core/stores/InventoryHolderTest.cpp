/*
 * Follows InventoryHolder from creation through bus events, restarts and damaged records. A single
 * XML record holds gold, crystals, modules, elements and unlocks; at creation the holder writes
 * the scene's values or, with the start flag at 0, loads that record, and later events change the
 * live inventory and flush the record whole. Spies on the bus note the balances it announces, so a
 * case can compare the live object, the durable text and the announcements. Cases that need a
 * stored record must seed it before MakeInventory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StoreKit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/storage/XmlRecord.h"

using namespace game;

namespace {

class Inventory : public store_kit::StoreKit {
protected:
    // The spies listen before an inventory exists, so the balance announced during its creation is
    // noted as well. A case that counts later announcements clears the lists first.
    Inventory() {
        Messenger<int>::AddListener(GameEvents::GoldUpdated, goldSpy);
        Messenger<int>::AddListener(GameEvents::CrystalUpdated, crystalSpy);
    }
    // The bus outlives the fixture and the spies capture this; left registered, they would run on
    // a destroyed object.
    ~Inventory() override {
        Messenger<int>::RemoveListener(GameEvents::GoldUpdated, goldSpy);
        Messenger<int>::RemoveListener(GameEvents::CrystalUpdated, crystalSpy);
    }

    InventorySerializableItem Stored() const {
        return engine::ReadXmlRecord<InventorySerializableItem>(DurableText(InventoryHolder::InventoryKey));
    }
    // A player's earlier run: stored record text and "clear_start" 0.
    void StoreRecord(const std::string& text) {
        // Takes raw text instead of a record, so a case can also store something that cannot be
        // parsed.
        Store().SetString(InventoryHolder::InventoryKey, text);
        Store().SetInt(GameEvents::CLEAR_START, 0);
        Store().Save();
    }

    std::vector<int> golds, crystals;
    engine::Delegate<void(int)> goldSpy{engine::DelegateKey{this, "gold"}, [this](int v) { golds.push_back(v); }};
    engine::Delegate<void(int)> crystalSpy{engine::DelegateKey{this, "crystal"},
                                           [this](int v) { crystals.push_back(v); }};
};

TEST_F(Inventory, FirstStartWritesTheSceneValues) {
    InventoryHolder* inv = MakeInventory([&](InventoryHolder& h) {
        h._gold = 150;
        h._crystal = 7;
        h.inventoryModule = {ModuleOf("DamageUp", 1)};
        h.inventoryElements = {ElementOf(ElementType::Fire)};
    });
    EXPECT_EQ(InventoryHolder::Link.get(), inv);
    EXPECT_TRUE(inv->clearStart);
    const InventorySerializableItem r = Stored();
    EXPECT_EQ(r.gold, 150);
    EXPECT_EQ(r.crystals, 7);
    EXPECT_EQ(r.Level, 0);
    EXPECT_EQ(r.inventoryModule, std::vector<std::string>{"DamageUp_1"});
    ASSERT_EQ(r.inventoryElements.size(), 1u);
    EXPECT_EQ(r.inventoryElements[0]->EType, ElementType::Fire);
    EXPECT_TRUE(r.moduleOpenNames.empty());
    // Looks at the text itself, because the parsed value alone cannot tell a written 0 from a
    // field left at its default.
    EXPECT_NE(DurableText(InventoryHolder::InventoryKey).find("<Level>0</Level>"), std::string::npos);

    // A second inventory removes itself and leaves the first in place.
    engine::GameObject* other = Make("other");
    other->AddComponent<InventoryHolder>();
    Step();
    // Only the surplus component goes and its object stays, which is why the object can still be
    // asked for it here.
    EXPECT_EQ(other->GetComponent<InventoryHolder>(), nullptr);
    EXPECT_EQ(InventoryHolder::Link.get(), inv);
}

TEST_F(Inventory, BusEventsChangeAndSaveTheRecord) {
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 40; });
    golds.clear();
    struct Case {
        const char* what;
        std::function<void()> send;
        int gold;
        int crystal;
        bool writes;
    };
    // The rows share one inventory, and each starts from the balance the row before it left: gold
    // goes 40, 40, 50, 0 and crystals then 30, 18, 18. A spend of 50 is refused at 40 and accepted
    // at exactly 50, so the limit itself is covered. Moving a row changes the numbers expected
    // after it.
    const Case cases[] = {
        {"a spend above the balance", [] { Messenger<int>::Broadcast(GameEvents::SpendGold, 50); }, 40, 0, false},
        {"gold earned",
         [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 10, ResourceOrigin::Earned); }, 50, 0,
         true},
        {"the whole balance spent", [] { Messenger<int>::Broadcast(GameEvents::SpendGold, 50); }, 0, 0, true},
        {"crystals bought",
         [] { Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, 30, ResourceOrigin::Bought); }, 0,
         30, true},
        {"crystals spent", [] { Messenger<int>::Broadcast(GameEvents::SpendCrystal, 12); }, 0, 18, true},
        {"too many crystals", [] { Messenger<int>::Broadcast(GameEvents::SpendCrystal, 19); }, 0, 18, false},
    };
    for (const Case& c : cases) {
        // Taken before each event, so a refused spend can be recognised by identical text
        // afterwards.
        const std::string before = DurableText(InventoryHolder::InventoryKey);
        c.send();
        EXPECT_EQ(inv->Gold(), c.gold) << c.what;
        EXPECT_EQ(inv->Crystals(), c.crystal) << c.what;
        EXPECT_FALSE(Store().HasUnsavedChanges()) << c.what << ": every write is flushed";
        EXPECT_EQ(Stored().gold, c.gold) << c.what;
        EXPECT_EQ(Stored().crystals, c.crystal) << c.what;
        EXPECT_EQ(DurableText(InventoryHolder::InventoryKey) != before, c.writes) << c.what;
    }
    // Six events give two announcements per currency: a refused spend changes nothing and is not
    // announced.
    EXPECT_EQ(golds, (std::vector<int>{50, 0}));
    EXPECT_EQ(crystals, (std::vector<int>{30, 18}));
    golds.clear();
    crystals.clear();
    Messenger<>::Broadcast(GameEvents::CallStartData);
    // The event repeats the current balances to listeners without changing them.
    EXPECT_EQ(golds, std::vector<int>{0});
    EXPECT_EQ(crystals, std::vector<int>{18});
}

TEST_F(Inventory, ModulesElementsAndUnlocks) {
    InventoryHolder* inv = MakeInventory();
    ModulePrototype* du1 = ModuleOf("DamageUp", 1);
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, du1);
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, ModuleOf("RangeUp", 2));
    Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, du1);
    // Two copies of one class and level: the first goes.
    Messenger<ModulePrototype*>::Broadcast(GameEvents::UseModulePrototype, du1);
    // The list was DamageUp_1, RangeUp_2, DamageUp_1. Removing the last copy instead would leave
    // DamageUp_1 in front.
    EXPECT_EQ(Stored().inventoryModule, (std::vector<std::string>{"RangeUp_2", "DamageUp_1"}));
    // A module not owned: the record is written unchanged.
    const std::string before = DurableText(InventoryHolder::InventoryKey);
    Messenger<ModulePrototype*>::Broadcast(GameEvents::UseModulePrototype, ModuleOf("AOEUp", 3));
    EXPECT_EQ(DurableText(InventoryHolder::InventoryKey), before);

    Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, ElementOf(ElementType::None));
    EXPECT_TRUE(inv->inventoryElements.empty()) << "the None element is no belonging";
    Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, ElementOf(ElementType::Water));
    Messenger<Element*>::Broadcast(GameEvents::AddElementToInventory, ElementOf(ElementType::Air));
    EXPECT_EQ(inv->GetElementCountByType(ElementType::Water), 1);
    // Given up by type: a Water element under another asset name still counts as the Water one.
    Element otherWater = *ElementOf(ElementType::Water);
    // The copy has its own address and now its own name, so a search by pointer or by name would
    // miss it and leave the count at 1.
    otherWater.name = "Water2";
    Messenger<Element*>::Broadcast(GameEvents::RemoveElementInInventory, &otherWater);
    EXPECT_EQ(inv->GetElementCountByType(ElementType::Water), 0);
    ASSERT_EQ(Stored().inventoryElements.size(), 1u);
    EXPECT_EQ(Stored().inventoryElements[0]->EType, ElementType::Air);

    Messenger<std::string>::Broadcast(GameEvents::OpenModule, std::string("LevelUp"));
    Messenger<std::string>::Broadcast(GameEvents::OpenModule, std::string("LevelUp"));
    // Unlocking a second time adds no second entry, so the list can be read as a set.
    EXPECT_EQ(Stored().moduleOpenNames, std::vector<std::string>{"LevelUp"});
    EXPECT_TRUE(inv->CheckModuleInShop("LevelUp"));
    EXPECT_FALSE(inv->CheckModuleInShop("Mirror"));
}

TEST_F(Inventory, UsingAModuleRemovesTheOwnedOneOfItsClassAndLevel) {
    struct Case {
        const char* cls;
        int level;
        std::vector<std::string> left;
    };
    // Owned: DamageUp_1, RangeUp_2, DamageUp_2, DamageUp_1; the uses run in order.
    const Case cases[] = {
        {"DamageUp", 2, {"DamageUp_1", "RangeUp_2", "DamageUp_1"}},
        {"RangeUp", 1, {"DamageUp_1", "RangeUp_2", "DamageUp_1"}}, // that class, another level: not owned
        {"DamageUp", 2, {"DamageUp_1", "RangeUp_2", "DamageUp_1"}},
        {"RangeUp", 2, {"DamageUp_1", "DamageUp_1"}},
        {"DamageUp", 1, {"DamageUp_1"}},
    };
    MakeInventory();
    // DamageUp_1 stands both first and last with DamageUp_2 between them, so the remaining order
    // shows which copy was taken.
    for (auto [cls, level] : {std::pair{"DamageUp", 1}, {"RangeUp", 2}, {"DamageUp", 2}, {"DamageUp", 1}}) {
        // Stops the test if the registry lacks the module, since sending null would test something
        // else.
        ASSERT_NE(ModuleOf(cls, level), nullptr) << cls << level;
        Messenger<ModulePrototype*>::Broadcast(GameEvents::AddModulePrototype, ModuleOf(cls, level));
    }
    // The third row asks for DamageUp_2 again after the first has used it up, and the list must
    // stay as it is. Matching by class alone would take a DamageUp_1 there and a RangeUp_2 in the
    // second row.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "_" + std::to_string(c.level));
        ASSERT_NE(ModuleOf(c.cls, c.level), nullptr);
        Messenger<ModulePrototype*>::Broadcast(GameEvents::UseModulePrototype, ModuleOf(c.cls, c.level));
        EXPECT_EQ(Stored().inventoryModule, c.left);
    }
}

TEST_F(Inventory, ARestartReadsTheRecordBack) {
    Element fire = *ElementOf(ElementType::Fire);
    fire.DamageBonus = 0.75f; // saved with other bonuses than the registry's
    InventorySerializableItem r;
    // Two of the five entries load. "NoSeparator" has no underscore to split at, "Vanished_3" is
    // well formed but names no registered module, and "AOEUp_x" has no number for its level.
    r.inventoryModule = {"DamageUp_2", "NoSeparator", "RangeUp_1_extra", "Vanished_3", "AOEUp_x"};
    r.gold = 900;
    r.crystals = 45;
    r.inventoryElements = {std::make_shared<Element>(fire)};
    r.moduleOpenNames = {"Mirror", "LevelUp"};
    StoreRecord(engine::WriteXmlRecord(r));
    RestartSettings();

    InventoryHolder* inv = MakeInventory([&](InventoryHolder& h) { h._gold = 5; });
    EXPECT_FALSE(inv->clearStart);
    EXPECT_EQ(inv->Gold(), 900);
    EXPECT_EQ(inv->Crystals(), 45);
    // A single announcement with the loaded 900: listeners never see the scene's 5.
    EXPECT_EQ(golds, std::vector<int>{900});
    ASSERT_EQ(inv->inventoryModule.size(), 2u);
    EXPECT_EQ(inv->inventoryModule[0], ModuleOf("DamageUp", 2));
    EXPECT_EQ(inv->inventoryModule[1], ModuleOf("RangeUp", 1)) << "three parts load by the first two";
    ASSERT_EQ(inv->inventoryElements.size(), 1u);
    // Modules become the registry's objects, but an element keeps the values it was saved with, so
    // the bonus stays 0.75 whatever the registry holds.
    EXPECT_FLOAT_EQ(inv->inventoryElements[0]->DamageBonus, 0.75f);
    EXPECT_TRUE(inv->CheckModuleInShop("LevelUp"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Vanished_3"), 1);

    // Entries that name no module are never swapped for another: the next save writes them back.
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 100, ResourceOrigin::Advertised);
    const InventorySerializableItem back = Stored();
    EXPECT_EQ(back.gold, 1000);
    // Loaded modules come first and the kept entries after them, so the order differs from the
    // record that was read. "RangeUp_1_extra" returns as the module it loaded as, and
    // "NoSeparator" is not among the entries written back.
    EXPECT_EQ(back.inventoryModule,
              (std::vector<std::string>{"DamageUp_2", "RangeUp_1", "Vanished_3", "AOEUp_x"}));
    EXPECT_FLOAT_EQ(back.inventoryElements.at(0)->DamageBonus, 0.75f);
    EXPECT_EQ(back.moduleOpenNames, (std::vector<std::string>{"Mirror", "LevelUp"}));
}

TEST_F(Inventory, AnUnreadableRecordIsKeptAsideAndTheStoreStillWorks) {
    const std::string broken = "<InventorySerializableItem><gold>many</gold></InventorySerializableItem>";
    StoreRecord(broken);
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 20; });
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "inventory_key_unreadable"), 1);
    EXPECT_EQ(DurableText("inventory_key_unreadable"), broken);
    EXPECT_EQ(inv->Gold(), 20) << "the scene's values stay";
    // Creation completed: the store survives scene loads and hears the bus.
    EXPECT_EQ(inv->gameObject()->scene()->name, engine.world().persistentScene()->name);
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 5, ResourceOrigin::Earned);
    // The scene's 20 plus 5 goes to the normal key. The text kept aside has a key of its own, so
    // this save leaves it alone.
    EXPECT_EQ(Stored().gold, 25);
    EXPECT_EQ(DurableText("inventory_key_unreadable"), broken);
}

TEST_F(Inventory, ARecordWithNumbersOutOfRangeIsKeptAsideLikeAnUnreadableOne) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::string kept;
    };
    InventorySerializableItem negativeGold;
    negativeGold.gold = -50;
    InventorySerializableItem negativeCrystals;
    negativeCrystals.crystals = -1;
    // Made by the ordinary writer, so the record parses and only the sign of the balance can get
    // it rejected.
    const std::string goldText = engine::WriteXmlRecord(negativeGold);
    const std::string crystalText = engine::WriteXmlRecord(negativeCrystals);
    const Case cases[] = {
        {"negative gold", [&] { StoreRecord(goldText); }, goldText},
        {"negative crystals", [&] { StoreRecord(crystalText); }, crystalText},
        {"a number where the record belongs",
         [&] {
             // Called for the start flag of 0, without which the holder would start fresh and
             // never read the key. The integer then replaces the text under the same key.
             StoreRecord("");
             Store().SetInt(InventoryHolder::InventoryKey, 99);
             Store().Save();
         },
         "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass begins with empty settings, so a copy kept aside by an earlier row cannot
        // satisfy the check.
        Store().DeleteAll();
        c.store();
        log.Clear();
        InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 20; });
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "inventory_key_unreadable"), 1);
        EXPECT_EQ(DurableText("inventory_key_unreadable"), c.kept);
        EXPECT_EQ(inv->Gold(), 20) << "the scene's values stay";
        // Removed at once, as no frame passes before the next row creates its inventory and a
        // second one would not stay.
        engine::DestroyImmediate(inv->gameObject());
    }
}

TEST_F(Inventory, EditorGrantsAddToTheStoredRecord) {
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 10; });
    // The amounts are added to what is stored: 10 + 500 = 510 gold and 0 + 60 = 60 crystals, in
    // the record and in the live inventory alike.
    InventoryHolder::SetEditorDataS(500, 60);
    EXPECT_EQ(Stored().gold, 510);
    EXPECT_EQ(Stored().crystals, 60);
    EXPECT_EQ(inv->Gold(), 510);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "saved gold10 addedGold: 500"), 1);
    // Unlike the grant above, this replaces the contents: gold falls from 510 to 0 and three
    // modules of level 1 are the whole stock.
    inv->SetDefault();
    EXPECT_EQ(Stored().inventoryModule, (std::vector<std::string>{"DamageUp_1", "RangeUp_1", "AttackSpeedUp_1"}));
    EXPECT_EQ(Stored().gold, 0);
    EXPECT_EQ(InventoryHolder::GetLastOpenedLevel(), -1);
    InventoryHolder::SaveLevelGiftGotten(4);
    EXPECT_EQ(InventoryHolder::GetLastOpenedLevel(), 4);
    // The last level saved is 4, so level 5 lies beyond it and still has gifts to give.
    EXPECT_TRUE(InventoryHolder::HaseGifts(5));
}

} // namespace
