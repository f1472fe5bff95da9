/*
 * Checks how a player's data is wiped and set up anew. ClearStart reads a stored flag that decides
 * whether the run is fresh and sets it to 0 when destroyed; its ClearClick wipes the settings and
 * resets the live stores, and SetPlayerData grants mission rewards, with or without a wipe first.
 * The cases compare live holders with flushed records, because a holder left with old values would
 * write them back at its next change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StoreKit.h"
#include "core/ClearStart.h"
#include "core/DeveloperTools.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/SetPlayerData.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionManager.h"

using namespace game;

namespace {

class FreshStart : public store_kit::StoreKit {
protected:
    // The flag is global, so it is lowered here, where it also happens after an ASSERT has left a
    // test early.
    ~FreshStart() override { DeveloperTools::SetFlag(false); }

    // Ten campaign missions paying 100, 110, ... gold.
    void TenMissions() {
        db->MyMissions.clear();
        for (int n = 1; n <= 10; ++n) {
            auto m = std::make_unique<Mission>();
            m->name = m->LevelName = "Level" + std::to_string(n);
            m->Level = n;
            m->Gold = 100 + 10 * (n - 1);
            // The database gets a plain pointer while the fixture's vector keeps ownership. The
            // pointer is taken before the move, which leaves m null.
            db->MyMissions.push_back(m.get());
            missions.push_back(std::move(m));
        }
    }
    // Both ends count: GoldOf(1, 10) is 100 + 110 + ... + 190 = 1450, and GoldOf(5, 10) is 140 +
    // ... + 190 = 990.
    int GoldOf(int from, int to) const {
        int g = 0;
        for (int n = from; n <= to; ++n) g += 100 + 10 * (n - 1);
        return g;
    }
    InventorySerializableItem StoredInventory() const {
        return engine::ReadXmlRecord<InventorySerializableItem>(DurableText(InventoryHolder::InventoryKey));
    }

    std::vector<std::unique_ptr<Mission>> missions;
};

TEST_F(FreshStart, TheFlagLastsUntilTheComponentGoesWithItsScene) {
    auto* cs = Make("ClearStart")->AddComponent<ClearStart>();
    EXPECT_TRUE(cs->Clear) << "a fresh install";
    MakeInventory([](InventoryHolder& h) { h._gold = 30; });
    engine::DestroyImmediate(cs->gameObject());
    EXPECT_EQ(Store().GetInt(GameEvents::CLEAR_START, -1), 0);
    EXPECT_TRUE(Store().HasUnsavedChanges()) << "written without a flush";

    // The orderly shutdown flushes it, so the next run reads the saved records.
    RestartSettings();
    EXPECT_EQ(std::get<int>(Durable().at(GameEvents::CLEAR_START)), 0);
    // The first inventory must go before another is made, or the new one would remove itself as a
    // second.
    engine::DestroyImmediate(InventoryHolder::Link->gameObject());
    auto* again = Make("ClearStart")->AddComponent<ClearStart>();
    EXPECT_FALSE(again->Clear);
    // The scene offers 0 gold this time, so the 30 can come only from the saved record.
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 0; });
    EXPECT_FALSE(inv->clearStart);
    EXPECT_EQ(inv->Gold(), 30);
}

TEST_F(FreshStart, AWipeLeavesTwoKeysAndResetsTheLiveStores) {
    Store().SetInt(GameEvents::CLEAR_START, 0);
    auto protos = ScenePrototypes();
    DataHolder* store = MakeDataHolder(protos);
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 5; });
    StepUntilLoaded(*store);
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 995, ResourceOrigin::Earned);
    Messenger<std::string>::Broadcast(GameEvents::OpenModule, std::string("Mirror"));
    Messenger<Basis*>::Broadcast(GameEvents::OpenBasis, &rocket);
    ASSERT_EQ(protos[2]->MyBasis, &rocket);

    auto* cs = Make("ClearStart")->AddComponent<ClearStart>();
    cs->ClearClick();
    EXPECT_TRUE(cs->Clear);
    EXPECT_EQ(Store().GetInt(GameEvents::CLEAR_START), 1);
    EXPECT_EQ(Store().GetInt(GameEvents::LevelGiftGotten), -1);
    RestartSettings();
    // The two are the start flag at 1 and the last level gift at -1; every other record is gone.
    EXPECT_EQ(Durable().size(), 2u) << "the wipe is durable after an orderly shutdown";

    // The live stores hold no old data to write back at their next change.
    EXPECT_EQ(inv->Gold(), 5);
    EXPECT_FALSE(inv->CheckModuleInShop("Mirror"));
    EXPECT_EQ(protos[2]->MyBasis, nullptr);
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, 1, ResourceOrigin::Earned);
    // The reset balance of 5 plus 1. A store that had kept its old 5 + 995 would write 1001 here
    // and undo the wipe.
    EXPECT_EQ(StoredInventory().gold, 6);
    EXPECT_TRUE(StoredInventory().moduleOpenNames.empty());
    Messenger<int>::Broadcast(GameEvents::SavePrototype, 2);
    EXPECT_EQ(engine::ReadXmlRecord<PrototypeData>(DurableText(DataHolder::SlotKey(2))).MyBasis, nullptr);
}

TEST_F(FreshStart, TheDeveloperSetUpNeedsTheFlagInAPlayersBuild) {
    if (DeveloperTools::DevelopmentBuild()) GTEST_SKIP() << "development builds always allow it";
    TenMissions();
    auto* setup = Make("SetPlayerData")->AddComponent<SetPlayerData>();
    EXPECT_FALSE(setup->SetData());
    // The refusal comes before any grant is written, so the player's settings gain no inventory
    // record.
    EXPECT_FALSE(Store().HasKey(InventoryHolder::InventoryKey));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "developer flag"), 1);
    DeveloperTools::SetFlag(true);
    EXPECT_TRUE(setup->SetData());
}

TEST_F(FreshStart, TheDeveloperSetUpGrantsTheMissionsRewards) {
    DeveloperTools::SetFlag(true);
    TenMissions();
    Store().SetInt("unrelated", 3);
    auto protos = ScenePrototypes();
    MakeDataHolder(protos);
    InventoryHolder* inv = MakeInventory([](InventoryHolder& h) { h._gold = 77; });
    auto* setup = Make("SetPlayerData")->AddComponent<SetPlayerData>();
    ASSERT_TRUE(setup->SetData());
    EXPECT_FALSE(Store().HasKey("unrelated")) << "wiped first";
    // The wipe gives 20 crystals and each of the ten missions 30, which makes 320.
    EXPECT_EQ(inv->Crystals(), 20 + 10 * 30);
    EXPECT_EQ(inv->Gold(), GoldOf(1, 10));
    EXPECT_EQ(StoredInventory().gold, GoldOf(1, 10));
    EXPECT_EQ(StoredInventory().inventoryModule,
              (std::vector<std::string>{"DamageUp_1", "RangeUp_1", "AttackSpeedUp_1"}));
    const std::string goldLine = "Gold: " + std::to_string(GoldOf(1, 10));
    // Compares whole entries, so only the exact line "Gold: 1450" counts, and it must appear once.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [&](const engine::LogEntry& e) { return e.text == goldLine; }),
              1);
    EXPECT_EQ(MissionManager::CompletedMissionsCount(), 10);
    EXPECT_EQ(protos[0]->MyBasis, &arrows);
    EXPECT_EQ(Store().GetInt(GameEvents::CLEAR_START, 1), 0) << "the next run reads the granted records";
    EXPECT_EQ(Store().GetInt(GameEvents::LevelGiftGotten), -1);

    // Without the wipe, from four completed missions: six missions' crystals and gold.
    MissionManager::SetOpenMissionS(4, 1);
    setup->WithClearStart = false;
    const int goldBefore = inv->Gold(), crystalsBefore = inv->Crystals();
    ASSERT_TRUE(setup->SetData());
    // Missions 5 to 10 are paid, which adds 180 crystals and 990 gold to the balances noted before
    // the call.
    EXPECT_EQ(inv->Crystals() - crystalsBefore, 6 * 30);
    EXPECT_EQ(inv->Gold() - goldBefore, GoldOf(5, 10));

    // With Level not above the completed count only the wipe's crystals are granted.
    setup->WithClearStart = true;
    setup->Level = 0;
    ASSERT_TRUE(setup->SetData());
    // Just the 20 crystals of the wipe remain. Gold is 0, neither the scene's 77 nor an earlier
    // grant.
    EXPECT_EQ(inv->Crystals(), 20);
    EXPECT_EQ(inv->Gold(), 0);
}

} // namespace
