/*
 * Exercises DataHolder, which keeps nine prototypes as XML records in the settings, by seeding
 * records and reading back what was flushed. A typical case stores its settings, builds the
 * scene's prototypes, creates the holder, steps frames until loading ends and then compares the
 * live Prototype objects, the durable text and the log. The order matters: at creation the holder
 * chooses between writing the scene and loading the records, so whatever it should find must be
 * stored before MakeDataHolder. Changes after that come mainly as Messenger broadcasts, and a
 * second holder removes itself while the first stays linked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "StoreKit.h"
#include "core/DeveloperTools.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/render/Screen.h"
#include "engine/storage/XmlRecord.h"
#include "menus/MissionManager.h"

using namespace game;

namespace {

// Seeded ids read "saved_k" and scene ids "prototype_k", so an id alone tells whether a slot was
// loaded, left as the scene had it or restored after a loan.
class PrototypeStore : public store_kit::StoreKit {
protected:
    // Stored records for every slot as a player's earlier run left them: slot k holds a tower with
    // id "saved_k"; slot 2 a Laser with Fire, an upgrade, a module and start values.
    void StoreEarlierRun() {
        // Slots 0 to 2 get a Laser and the others no basis, whereas the scene fills only slots 0
        // and 1. Slot 2 therefore shows a difference in its basis as soon as it is loaded.
        for (int k = 0; k < DataHolder::MAX_COUN_PROTOTYPE; ++k) {
            PrototypeData r("saved_" + std::to_string(k), ShareAsset(k < 3 ? Laser() : nullptr));
            if (k == 2) {
                r.MyElement = ShareAsset(ElementOf(ElementType::Fire));
                r.MyUpgrades = {ShareAsset(&rangeBoost)};
                // A module is stored as its class and level joined by an underscore. Place 1 is
                // filled while place 0 stays empty, so a reader that closed gaps in the list would
                // be caught.
                r.MyModes[1] = "DamageUp_2";
                r.StartDamage = 12.5f;
                r.StartRange = 7;
                r.StartAtkSpeed = 55;
                r.StartAoe = 1.5f;
            }
            Store().SetString(DataHolder::SlotKey(k), engine::WriteXmlRecord(r));
        }
        // With this flag at 0 the holder loads the records; without it the start counts as fresh
        // and the scene is written over them. Save then makes the records visible to StoredSlot
        // and DurableText without a restart.
        Store().SetInt(GameEvents::CLEAR_START, 0);
        Store().Save();
    }

    // Parses the flushed text and not the pending settings, so a write that was never saved fails
    // the expectation built on it.
    PrototypeData StoredSlot(int k) const {
        return engine::ReadXmlRecord<PrototypeData>(DurableText(DataHolder::SlotKey(k)));
    }
};

TEST_F(PrototypeStore, FirstStartWritesTheSceneAndReadsNothing) {
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    EXPECT_EQ(DataHolder::Link.get(), h);
    EXPECT_TRUE(h->isMain);
    EXPECT_TRUE(h->clearStart);
    EXPECT_FALSE(h->IsLoading());
    // The fallback of -1 tells a stored 0 from a missing key. The start count stays absent because
    // nothing is loaded here; a loading start has it at 0 right after creation and at 1 once
    // loading ends.
    EXPECT_EQ(Store().GetInt(GameEvents::NewGame, -1), 0);
    EXPECT_FALSE(Store().HasKey(DataHolder::COUNT_START_GAME));
    // Each slot is flushed as it is written: a crash now keeps all nine.
    for (int k = 0; k < 9; ++k) {
        const PrototypeData r = StoredSlot(k);
        EXPECT_EQ(r.PrototypeId.value_or(""), "prototype_" + std::to_string(k));
        EXPECT_EQ(r.MyBasis != nullptr, k < 2) << k;
    }
    EXPECT_EQ(StoredSlot(1).MyBasis->name, "MortarBasis");
}

TEST_F(PrototypeStore, EveryRecordSurvivesARestartThroughTheFile) {
    StoreEarlierRun();
    // The settings are rebuilt from the file, so the records found below cannot be leftovers in
    // memory.
    RestartSettings();
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    EXPECT_TRUE(h->IsLoading());
    EXPECT_EQ(Store().GetInt(DataHolder::COUNT_START_GAME, -1), 0);
    // One slot per frame: slot 0 at the first end of frame, slot 8 in the ninth, the count in the tenth.
    EXPECT_EQ(StepUntilLoaded(*h), 10);
    EXPECT_EQ(Store().GetInt(DataHolder::COUNT_START_GAME), 1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(protos[k]->PrototypeId, "saved_" + std::to_string(k));
    // A read record carries its own copies of basis, element and upgrade. The pointer comparisons
    // below demand that loading replaced each copy with the registry's shared object; equal
    // contents would not be enough.
    Prototype& p = *protos[2];
    EXPECT_EQ(p.MyBasis, Laser()) << "the registry's own basis, not the read copy";
    EXPECT_EQ(p.MyElement, ElementOf(ElementType::Fire));
    ASSERT_EQ(p.MyUpgrades.size(), 1u);
    EXPECT_EQ(p.MyUpgrades[0], &rangeBoost);
    EXPECT_FALSE(DataHolder::OldPlayer());
    EXPECT_EQ(p.MyModes[1], ModuleOf("DamageUp", 2));
    EXPECT_EQ(p.MyModes[0], nullptr);
    EXPECT_FLOAT_EQ(p.StartDamage, 12.5f);
    EXPECT_FLOAT_EQ(p.StartAoe, 1.5f);
    EXPECT_EQ(protos[5]->MyBasis, nullptr);

    // A change writes its slot at once, flushed, and reads back the same.
    Messenger<int, int, ModulePrototype*>::Broadcast(GameEvents::ModuleInPrototypeUpdated, 2, 4,
                                                     ModuleOf("RangeUp", 3));
    EXPECT_FALSE(Store().HasUnsavedChanges());
    // Only module 4 was sent, but the record is written whole from the live prototype. Module 1,
    // the element and the upgrade would vanish from the text here if loading had failed to put
    // them into that prototype.
    const PrototypeData again = StoredSlot(2);
    EXPECT_EQ(again.MyModes[1].value_or(""), "DamageUp_2");
    EXPECT_EQ(again.MyModes[4].value_or(""), "RangeUp_3");
    EXPECT_EQ(again.MyElement->EType, ElementType::Fire);
    EXPECT_EQ(again.MyUpgrades.at(0)->name, "RangeBoost");
}

TEST_F(PrototypeStore, ChangesDuringLoadingWaitAndKeepTheStoredPrototypes) {
    StoreEarlierRun();
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    // The gift queue opens a basis and the workshop sets a module before any slot was read.
    Messenger<Basis*>::Broadcast(GameEvents::OpenBasis, &arrows);
    Messenger<int, int, ModulePrototype*>::Broadcast(GameEvents::ModuleInPrototypeUpdated, 2, 0,
                                                     ModuleOf("AOEUp", 1));
    // One held entry for each broadcast. Applying the module now would save slot 2 from the
    // scene's prototype and so lose the stored Laser, DamageUp_2 and the start values.
    EXPECT_EQ(h->HeldChangeCount(), 2u);
    // At one slot per frame, three frames reach slots 0 to 2 at most. Six slots are still waiting,
    // so the module change stays held even if its own slot has been read.
    Step(3);
    EXPECT_TRUE(h->IsLoading());
    EXPECT_EQ(StoredSlot(2).MyModes[0].value_or("x"), "") << "nothing written over an unread slot";
    StepUntilLoaded(*h);
    EXPECT_EQ(h->HeldChangeCount(), 0u);
    // The scene had slot 2 without a basis; the stored Laser there stays and the opened basis
    // goes to the first slot without one in the player's own set.
    EXPECT_EQ(protos[2]->MyBasis, Laser());
    EXPECT_EQ(protos[3]->MyBasis, &arrows);
    // The new basis stands beside the loaded id "saved_3", which shows that the held change was
    // applied to the loaded prototype and not to the scene's.
    EXPECT_EQ(StoredSlot(3).MyBasis->name, "Arrows");
    EXPECT_EQ(StoredSlot(3).PrototypeId.value_or(""), "saved_3");
    // The record now mixes both sources: module 0 comes from the held change, module 1 and the
    // damage of 12.5 from the earlier run.
    const PrototypeData two = StoredSlot(2);
    EXPECT_EQ(two.MyModes[0].value_or(""), "AOEUp_1");
    EXPECT_EQ(two.MyModes[1].value_or(""), "DamageUp_2");
    EXPECT_FLOAT_EQ(two.StartDamage, 12.5f);
}

TEST_F(PrototypeStore, AnUnreadableSlotIsKeptAsideAndTheRestLoads) {
    StoreEarlierRun();
    // The markup is well formed and only the number cannot be read, so the failure comes from
    // converting the field.
    const std::string broken = "<PrototypeData><StartDamage>lots</StartDamage></PrototypeData>";
    Store().SetString(DataHolder::SlotKey(3), broken);
    // A record without an element fails too, and must not leave its basis half applied.
    PrototypeData noElement("saved_5", ShareAsset(&rocket));
    noElement.MyElement = nullptr;
    Store().SetString(DataHolder::SlotKey(5), engine::WriteXmlRecord(noElement));
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    StepUntilLoaded(*h);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "i: 3 "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "i: 5 "), 1);
    // The raw text moves to the slot's key with "_unreadable" added. A later save of slot 3 writes
    // the scene's prototype under the normal key and would otherwise destroy the only copy.
    EXPECT_EQ(DurableText("prototype_data_3_unreadable"), broken);
    EXPECT_EQ(protos[3]->PrototypeId, "prototype_3") << "the failed slot keeps the scene's prototype";
    // The scene has no basis in slot 5 while the record names Rocket, so null here means that
    // nothing of the failed record stayed behind.
    EXPECT_EQ(protos[5]->MyBasis, nullptr);
    EXPECT_EQ(protos[5]->PrototypeId, "prototype_5");
    // Failed slots stop neither the slots after them nor the end of loading: slot 4 loads after 3,
    // slot 6 after 5, and the start is still counted.
    for (int k : {4, 6, 7, 8}) EXPECT_EQ(protos[k]->PrototypeId, "saved_" + std::to_string(k));
    EXPECT_EQ(Store().GetInt(DataHolder::COUNT_START_GAME), 1);
}

TEST_F(PrototypeStore, StoredNumbersOutOfRangeMakeTheSlotUnreadable) {
    StoreEarlierRun();
    // Goes through the ordinary writer, so the text has the right structure and only the value
    // given here can make the slot fail.
    auto withDamage = [this](float damage, float range) {
        PrototypeData r("bad", ShareAsset(Laser()));
        r.StartDamage = damage;
        r.StartRange = range;
        return engine::WriteXmlRecord(r);
    };
    struct Case {
        int slot;
        std::string stored;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a plain "less
    // than zero" test lets it pass; infinity passes a lower bound too. Slot 6 has a valid damage
    // of 2 and fails on its range alone.
    const Case cases[] = {
        {3, withDamage(std::numeric_limits<float>::quiet_NaN(), 1)},
        {4, withDamage(std::numeric_limits<float>::infinity(), 1)},
        {6, withDamage(2, -3)},
    };
    for (const Case& c : cases) Store().SetString(DataHolder::SlotKey(c.slot), c.stored);
    Store().SetInt(DataHolder::SlotKey(7), 12345); // a number where a record belongs
    Store().Save();
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    StepUntilLoaded(*h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(DurableText(DataHolder::SlotKey(c.slot) + "_unreadable"), c.stored);
        EXPECT_EQ(protos[c.slot]->PrototypeId, "prototype_" + std::to_string(c.slot));
    }
    // The message names record, field and value, so these filters separate the NaN damage in slot
    // 3 from the range of -3 in slot 6.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PrototypeData/StartDamage: nan is out of range"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PrototypeData/StartRange: -3"), 1);
    // A value of the wrong type is not dropped either: the integer is kept aside as its decimal
    // text.
    EXPECT_EQ(DurableText("prototype_data_7_unreadable"), "12345");
    EXPECT_EQ(protos[7]->PrototypeId, "prototype_7");
    EXPECT_EQ(protos[8]->PrototypeId, "saved_8");
}

TEST_F(PrototypeStore, AStoredScreenSizeOutOfRangeIsMeasuredAgain) {
    engine::Screen::SetResolution(1080, 2340);
    // The first value is the largest 32-bit int, which passes a check for positive sizes; the
    // second fails by its sign.
    for (int stored : {2147483647, -720}) {
        SCOPED_TRACE(stored);
        log.Clear();
        Store().SetString(DataHolder::KEY_GRAPHICS_QUALITY, "Medium");
        Store().SetInt(DataHolder::KEY_GRAPHICS_ORIGINAL_WIDTH, stored);
        Store().SetInt(DataHolder::KEY_GRAPHICS_ORIGINAL_HEIGHT, stored);
        // The holder of the previous pass shrank the screen to 810 by 1755. Without this reset the
        // second pass would measure that as the native size and store 810 as the width.
        engine::Screen::SetResolution(1080, 2340);
        DataHolder* h = MakeDataHolder(ScenePrototypes());
        // One warning each for width and height, as both stored sides are checked.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "out of range; measured again"), 2);
        // Medium is three quarters of the native size: 1080 * 0.75 = 810 and 2340 * 0.75 = 1755.
        EXPECT_EQ(engine::Screen::width(), 810);
        EXPECT_EQ(engine::Screen::height(), 1755);
        EXPECT_EQ(Store().GetInt(DataHolder::KEY_GRAPHICS_ORIGINAL_WIDTH), 1080);
        // The holder has to go before the next pass, since a second one would give way to it and
        // remove itself.
        engine::DestroyImmediate(h->gameObject());
    }
}

TEST_F(PrototypeStore, OldPlayerUpgradesLoadAsTheirSuccessors) {
    PrototypeData r("saved_0", ShareAsset(Laser()));
    r.MyUpgrades = {ShareAsset(UpgradeNamed("AtkSpeed")), ShareAsset(UpgradeNamed("Damage"))};
    Store().SetString(DataHolder::SlotKey(0), engine::WriteXmlRecord(r));
    Store().SetInt(GameEvents::CLEAR_START, 0);
    auto protos = ScenePrototypes();
    DataHolder* h = MakeDataHolder(protos);
    // One frame reads slot 0, the only one with a record, and the next stores the count; nine
    // filled slots take ten frames.
    EXPECT_EQ(StepUntilLoaded(*h), 2) << "a slot without text takes no frame";
    EXPECT_TRUE(DataHolder::OldPlayer()) << "a record with Damage among its first three upgrades";
    // Each old upgrade is replaced at its own position, so AtkSpeed stays first and Damage second
    // under their new assets.
    ASSERT_EQ(protos[0]->MyUpgrades.size(), 2u);
    EXPECT_EQ(protos[0]->MyUpgrades[0], &highAtkSpeed);
    EXPECT_EQ(protos[0]->MyUpgrades[1], &highDamage);
}

TEST_F(PrototypeStore, ChangeEventsWriteOnlyTheSlotsTheyChange) {
    auto protos = ScenePrototypes();
    // Slot 0 has a Laser from the scene and slot 1 a Mortar. With a second Laser here, changes by
    // basis must reach slots 0 and 4 and pass over slot 1.
    protos[4]->MyBasis = Laser();
    MakeDataHolder(protos);
    std::vector<int> saved;
    engine::Delegate<void(int)> spy(engine::DelegateKey{this, "spy"}, [&saved](int i) { saved.push_back(i); });
    // Added after the holder exists, so the nine writes of a first start cannot reach the list.
    Messenger<int>::AddListener(GameEvents::SavePrototype, spy);

    // "open_basis" fills only the lowest slot without a basis.
    Messenger<Basis*>::Broadcast(GameEvents::OpenBasis, &rocket);
    EXPECT_EQ(protos[2]->MyBasis, &rocket);
    EXPECT_EQ(protos[3]->MyBasis, nullptr);
    EXPECT_EQ(StoredSlot(2).MyBasis->name, "Rocket");
    // Element and upgrade go to every prototype of the same basis.
    Messenger<Prototype*, Element*>::Broadcast(GameEvents::ElementInPrototypeUpdated, protos[0],
                                               ElementOf(ElementType::Water));
    Messenger<Prototype*, Upgrade*>::Broadcast(GameEvents::AddUpgradeToPrototype, protos[4], UpgradeNamed("Damage"));
    // Slot 2 is the opened basis, then 0 and 4 the element, then 0 and 4 the upgrade. The upgrade
    // was sent for slot 4, yet 0 comes first: the slots are walked in list order, whichever
    // prototype the event names.
    EXPECT_EQ(saved, (std::vector<int>{2, 0, 4, 0, 4}));
    EXPECT_EQ(StoredSlot(4).MyElement->EType, ElementType::Water);
    EXPECT_EQ(StoredSlot(0).MyUpgrades.size(), 1u);
    EXPECT_EQ(protos[1]->MyUpgrades.size(), 0u);
    // A slot beyond the list changes and saves nothing.
    saved.clear();
    // Slots run from 0 to 8, so 9 is the first index past the end.
    Messenger<int, int, ModulePrototype*>::Broadcast(GameEvents::ModuleInPrototypeUpdated, 9, 0,
                                                     ModuleOf("DamageUp", 1));
    EXPECT_TRUE(saved.empty());
    // The spy refers to a local vector. Left on the bus, it would write to that vector after the
    // test has returned.
    Messenger<int>::RemoveListener(GameEvents::SavePrototype, spy);

    // The mission start data is kept without a write.
    const engine::SettingsMap before = Durable();
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, 12, 150);
    EXPECT_EQ(DataHolder::Link->GetMaxSoul(), 12);
    EXPECT_EQ(DataHolder::Link->GetStartEnergy(), 150);
    // Equal durable maps show that nothing was flushed, and the next check that nothing is waiting
    // to be.
    EXPECT_EQ(Durable(), before);
    EXPECT_FALSE(Store().HasUnsavedChanges());
}

TEST_F(PrototypeStore, ALaterStoreRemovesItselfAndAChallengeLendsItsTowers) {
    StoreEarlierRun();
    Store().DeleteKey(GameEvents::CLEAR_START); // fresh-start mode: the lent towers' trap
    auto own = ScenePrototypes("own");
    DataHolder* main = MakeDataHolder(own);
    ASSERT_TRUE(main->clearStart);
    Step();
    // Taken after the fresh start wrote the scene over the seeded slot. This text must come
    // through the loan unchanged.
    const std::string ownSlot0 = DurableText(DataHolder::SlotKey(0));

    auto* missions = Make("Missions")->AddComponent<MissionManager>();
    // Link and mission type have to be set before the level's holder is made, because the towers
    // are lent during its creation.
    MissionManager::Link = missions;
    missions->MissionT = MissionType::CHALIENGE;
    engine::Scene* battle = EnterScene("Level1");
    std::vector<Prototype*> lent;
    for (int k = 0; k < 3; ++k) {
        auto* p = Make("preset " + std::to_string(k))->AddComponent<Prototype>();
        p->PrototypeId = "preset_" + std::to_string(k);
        p->MyBasis = &rocket;
        p->MyElement = ElementOf(ElementType::Earth);
        p->MyModes[0] = ModuleOf("LevelUp", 1);
        lent.push_back(p);
    }
    // The Ref turns false once its object is destroyed, so it can be tested after the step, where
    // a raw pointer would dangle.
    engine::Ref<DataHolder> copy(MakeDataHolder(lent));
    EXPECT_EQ(DataHolder::Link.get(), main);
    // The loan copies values into the player's own Prototype objects instead of switching to the
    // level's. Three presets change slots 0 to 2 and leave 3 to 8 as they were.
    EXPECT_EQ(own[1]->PrototypeId, "preset_1");
    EXPECT_EQ(own[1]->MyModes[0], ModuleOf("LevelUp", 1));
    EXPECT_EQ(own[5]->PrototypeId, "prototype_5") << "slots the level has not are left";
    EXPECT_TRUE(main->HoldsLentTowers());
    EXPECT_EQ(Store().GetInt(GameEvents::NewGame), 1);
    Step();
    EXPECT_FALSE(copy) << "a later store destroys its object";

    // Nothing lent is ever written over the player's slots.
    Messenger<int>::Broadcast(GameEvents::SavePrototype, 0);
    // The live slot 0 holds a preset at this point, so unchanged text means the request was
    // refused, not that the same tower was written again.
    EXPECT_EQ(DurableText(DataHolder::SlotKey(0)), ownSlot0);

    // Back in the menu, the menu scene's store restores the player's towers, in every mode.
    engine::Scene* menu = EnterScene(DataHolder::MainMenuScene);
    engine.world().UnloadScene(battle);
    (void)menu;
    auto again = ScenePrototypes("menu again");
    DataHolder* later = MakeDataHolder(again);
    // The menu's holder only sets off the restore and is marked for removal; the loading awaited
    // below runs on the main store.
    EXPECT_EQ(later->gameObject()->name, "deleteDataHolder");
    EXPECT_EQ(missions->MissionT, MissionType::NORMAL);
    StepUntilLoaded(*main);
    EXPECT_FALSE(main->HoldsLentTowers());
    EXPECT_EQ(own[1]->PrototypeId, "prototype_1");
    EXPECT_EQ(own[1]->MyBasis, Mortar());
    // The preset filled this place and the player's tower has it empty. A restore that copied only
    // filled fields would leave LevelUp_1 behind.
    EXPECT_EQ(own[1]->MyModes[0], nullptr);
    // With the loan over, a save request writes again, and it writes the player's Mortar, not the
    // lent Rocket.
    Messenger<int>::Broadcast(GameEvents::SavePrototype, 1);
    EXPECT_EQ(StoredSlot(1).MyBasis->name, "MortarBasis");
}

TEST_F(PrototypeStore, TwoChallengesInARowRestoreThePlayersOwnTowers) {
    auto own = ScenePrototypes("own");
    DataHolder* main = MakeDataHolder(own);
    Step();
    // A slot with no stored record: only the records taken before the first loan can restore it.
    Store().DeleteKey(DataHolder::SlotKey(1));
    Store().Save();

    auto* missions = Make("Missions")->AddComponent<MissionManager>();
    MissionManager::Link = missions;
    missions->MissionT = MissionType::CHALIENGE;
    std::vector<engine::Scene*> battles;
    // The second loan starts while the first is still held. Taking the backup again at that point
    // would record "first_1" as the player's own tower, and the menu would bring that back.
    for (const char* level : {"first", "second"}) {
        SCOPED_TRACE(level);
        battles.push_back(EnterScene(std::string("Level_") + level));
        std::vector<Prototype*> lent;
        for (int k = 0; k < 3; ++k) {
            auto* p = Make(std::string(level) + " preset " + std::to_string(k))->AddComponent<Prototype>();
            p->PrototypeId = std::string(level) + "_" + std::to_string(k);
            p->MyBasis = &rocket;
            p->MyElement = ElementOf(ElementType::Earth);
            lent.push_back(p);
        }
        MakeDataHolder(lent);
        Step();
        EXPECT_EQ(own[1]->PrototypeId, std::string(level) + "_1");
        EXPECT_TRUE(main->HoldsLentTowers());
    }

    EnterScene(DataHolder::MainMenuScene);
    for (engine::Scene* b : battles) engine.world().UnloadScene(b);
    auto again = ScenePrototypes("menu again");
    MakeDataHolder(again);
    StepUntilLoaded(*main);
    EXPECT_FALSE(main->HoldsLentTowers());
    EXPECT_EQ(own[1]->PrototypeId, "prototype_1") << "the first challenge's lent tower stayed";
    EXPECT_EQ(own[1]->MyBasis, Mortar());
    // Slot 0 still has its stored record and slot 1 has none, so the restore is checked with and
    // without one.
    EXPECT_EQ(own[0]->PrototypeId, "prototype_0");
}

TEST_F(PrototypeStore, ADestroyedStoreLeavesNoListenerOnTheBus) {
    const char* const events[] = {GameEvents::ModuleInPrototypeUpdated, GameEvents::ElementInPrototypeUpdated,
                                  GameEvents::AddUpgradeToPrototype,    GameEvents::SetMissionStartData,
                                  GameEvents::OpenBasis,                GameEvents::SavePrototype};
    auto counts = [&] {
        std::vector<size_t> out;
        for (const char* e : events) out.push_back(MessengerInternal::HandlerCount(e));
        return out;
    };
    // Measured instead of assumed to be zero, so other listeners on these events do not disturb
    // the comparison.
    const std::vector<size_t> none = counts();
    auto own = ScenePrototypes("own");
    engine::Ref<DataHolder> main(MakeDataHolder(own));
    Step();
    const std::vector<size_t> withMain = counts();
    // Exactly one handler more per event: with none the store would be deaf, and with two it would
    // handle each change twice.
    for (size_t i = 0; i < withMain.size(); ++i) EXPECT_EQ(withMain[i], none[i] + 1) << events[i];

    // A later store listens from its creation and removes itself: the main store is left alone on the bus.
    auto later = ScenePrototypes("later");
    engine::Ref<DataHolder> copy(MakeDataHolder(later));
    Step();
    ASSERT_FALSE(copy);
    ASSERT_EQ(counts(), withMain); // a handler left behind would be called on a destroyed store
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, 4, 40);
    EXPECT_EQ(main->GetMaxSoul(), 4);

    // Destroy takes effect with the following step, so the counts may be read only after it.
    engine::Destroy(main->gameObject());
    Step();
    ASSERT_FALSE(main);
    EXPECT_EQ(counts(), none);
}

TEST_F(PrototypeStore, GraphicsQualityScalesTheNativeScreenAndIsFlushed) {
    engine::Screen::SetResolution(1080, 2340);
    Store().SetString(DataHolder::KEY_GRAPHICS_QUALITY, "Medium");
    DataHolder* h = MakeDataHolder(ScenePrototypes());
    EXPECT_EQ(h->SelectedGraphicsQuality, GraphicsQuality::Medium);
    EXPECT_EQ(engine::Screen::width(), 810);
    EXPECT_EQ(engine::Screen::height(), 1755);
    EXPECT_EQ(Store().GetInt(DataHolder::KEY_GRAPHICS_ORIGINAL_HEIGHT), 2340);
    // Low is half of the stored native size, 1080 / 2 = 540. Scaling from the current width of 810
    // would give 405.
    h->ChangeGraphicsQuality(GraphicsQuality::Low);
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 1170);
    EXPECT_EQ(DurableText(DataHolder::KEY_GRAPHICS_QUALITY), "Low");
}

TEST_F(PrototypeStore, DefaultPrototypesAreStoredAndGivenToTheLiveStore) {
    auto protos = ScenePrototypes();
    MakeDataHolder(protos);
    // Called while a holder is live, so the records and the prototypes in play must both change.
    DataHolder::SetDefaultPrototypes();
    const char* bases[] = {"Arrows", "Laser", "Rocket"};
    for (int k = 0; k < 9; ++k) {
        const PrototypeData r = StoredSlot(k);
        EXPECT_EQ(r.PrototypeId.value_or(""), "prototype_" + std::to_string(k));
        if (k < 3) EXPECT_EQ(r.MyBasis->name, bases[k]);
        else EXPECT_EQ(r.MyBasis, nullptr);
        EXPECT_EQ(r.MyElement->EType, ElementType::None);
        EXPECT_EQ(r.MyModes, std::vector<std::optional<std::string>>(5, std::string()));
    }
    // The scene had a Laser in slot 0 and a Mortar in slot 1, so these two show that the live
    // prototypes were really replaced.
    EXPECT_EQ(protos[0]->MyBasis, &arrows);
    EXPECT_EQ(protos[1]->MyBasis, Laser());
}

TEST_F(PrototypeStore, TheSceneSwitchIsADeveloperTool) {
    StoreEarlierRun();
    auto keepScene = [](DataHolder& h) { h.startAtScene = true; };
    // A player's build ignores the switch with a warning and loads as usual. The holder made here
    // must be destroyed before the second half creates its own.
    if (!DeveloperTools::DevelopmentBuild()) {
        DataHolder* h = MakeDataHolder(ScenePrototypes("player"), keepScene);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "developer switch"), 1);
        EXPECT_TRUE(h->IsLoading()) << "a player's build reads the stored prototypes";
        engine::DestroyImmediate(h->gameObject());
    }
    DeveloperTools::SetFlag(true);
    auto protos = ScenePrototypes("developer");
    DataHolder* h = MakeDataHolder(protos, keepScene);
    // Lowered straight after creation, so the switch must already have taken effect by then and
    // later tests do not inherit the flag.
    DeveloperTools::SetFlag(false);
    EXPECT_FALSE(h->IsLoading());
    // A full load ends in the tenth frame, so after twelve any load that had started would show in
    // slot 3.
    Step(12);
    EXPECT_EQ(protos[3]->PrototypeId, "prototype_3");
    EXPECT_EQ(StoredSlot(3).PrototypeId.value_or(""), "saved_3") << "nothing written at creation";
}

} // namespace
