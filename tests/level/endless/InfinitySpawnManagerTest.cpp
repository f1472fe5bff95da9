// The endless wave driver: the level formulas and the units they make, the
// level's growth through the wave list whether waves are cleared in time or not,
// the resume from the stored best level, and what the wave-end event names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/UnitBase.h"
#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "level/InfinitySpawnManager.h"
#include "level/UnitPoolSpawner.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// Builds endless drivers with short waits inside a loaded level, starts them by broadcast and
// compares what they announce with the driver's own static formulas. A test makes the driver
// first, sets any extra input such as the scale or the stored level, and then calls GameStart.
// Frames are stepped from there, while the fixture's handlers append each event to vectors. Tests
// that run several cases destroy the driver and step once between them, so that one driver at a
// time answers the broadcasts.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class InfinitySpawnManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelWaves"));
        // The level's campaign driver makes way for the endless one.
        engine::Destroy(engine::GameObject::Find("Waves"));
        // Destroy is given a frame to take effect, so the old driver is gone before a test
        // broadcasts the game start.
        Step(1);
        // The element type decides how health is split: with None a unit has no shield, with Fire
        // half of its health figure becomes shield.
        none.EType = ElementType::None;
        fire.EType = ElementType::Fire;
        water.EType = ElementType::Water;
        Messenger<float>::AddListener(GameEvents::AddNewWave, totalHandler);
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, startHandler);
        Messenger<bool, int, int>::AddListener(GameEvents::ForseWaveAvalebleStateChangeR, availableHandler);
        Messenger<float>::AddListener(GameEvents::AddEnergy, energyHandler);
        Messenger<int, bool>::AddListener(GameEvents::WaveComplete, completeHandler);
    }
    void TearDown() override {
        Messenger<float>::RemoveListener(GameEvents::AddNewWave, totalHandler);
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, startHandler);
        Messenger<bool, int, int>::RemoveListener(GameEvents::ForseWaveAvalebleStateChangeR, availableHandler);
        Messenger<float>::RemoveListener(GameEvents::AddEnergy, energyHandler);
        Messenger<int, bool>::RemoveListener(GameEvents::WaveComplete, completeHandler);
    }

    // A driver over the level's pool with `items` as its list.
    InfinitySpawnManager* MakeDriver(std::vector<SpawnManager::SpawnWaveItem> items, std::vector<Element*> types) {
        engine::GameObject* go = Make("Endless");
        auto* d = go->AddComponent<InfinitySpawnManager>();
        d->PoolSpawner = engine::GameObject::Find("UnitsPool")->GetComponent<UnitPoolSpawner>();
        d->WaveList = std::move(items);
        d->types = std::move(types);
        return d;
    }
    // A wave of n units of `kind` whose waits are short.
    static SpawnManager::SpawnWaveItem Wave(UnitStats* kind, int n) {
        SpawnManager::SpawnWaveItem w;
        w.TimeBeforeTheWave = 0.5f;
        w.TimeBetweenSpawnUnit = 0.1f;
        w.TimeToKillWave = 1;
        w.SpawnItems = {kind};
        w.SpawnCount = {n};
        return w;
    }
    // The speed feeds the health formula through GetKoffUnitSpeed. MaxHp is a placeholder of 1
    // that the driver's computed health has to replace, so a unit still showing 1 would fail the
    // health checks.
    UnitStats* Kind(float speed) {
        kinds.push_back(std::make_unique<UnitStats>());
        kinds.back()->MoveSpeed = speed;
        kinds.back()->MaxHp = 1;
        return kinds.back().get();
    }
    void GameStart() { Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet); }

    Element none, fire, water;
    // Each record is held by its own pointer, so its address stays valid when the vector grows;
    // the waves keep raw pointers to these records.
    std::vector<std::unique_ptr<UnitStats>> kinds;
    std::vector<float> totals;
    std::vector<int> starts;
    std::vector<int> completes;
    // Each entry is the event's three arguments joined by commas, such as "true,1,1", so one
    // string comparison covers them all.
    std::vector<std::string> available;
    std::vector<float> energy;
    Messenger<float>::Handler totalHandler{engine::DelegateKey{this, "total"}, [this](float t) { totals.push_back(t); }};
    Messenger<int, bool>::Handler startHandler{engine::DelegateKey{this, "start"},
                                               [this](int n, bool) { starts.push_back(n); }};
    // The check on the flag sits in the handler, so it applies to each completed wave in every
    // test of this fixture.
    Messenger<int, bool>::Handler completeHandler{engine::DelegateKey{this, "complete"}, [this](int n, bool last) {
                                                      EXPECT_FALSE(last) << "an endless wave is never the last";
                                                      completes.push_back(n);
                                                  }};
    Messenger<bool, int, int>::Handler availableHandler{
        engine::DelegateKey{this, "available"}, [this](bool on, int a, int b) {
            available.push_back(std::string(on ? "true," : "false,") + std::to_string(a) + "," + std::to_string(b));
        }};
    Messenger<float>::Handler energyHandler{engine::DelegateKey{this, "energy"}, [this](float e) { energy.push_back(e); }};
};

TEST(InfinityFormulas, FullEnergyAndItsSums) {
    // The steps between levels grow by 30: 30, 60, 90 and so on. That gives 210 + 15 * n * (n +
    // 1), so level 10 is 210 + 15 * 110 = 1860.
    const int full[] = {210, 240, 300, 390, 510, 660, 840};
    for (int level = 0; level < 7; ++level) EXPECT_EQ(InfinitySpawnManager::GetGoldAtLevel(level), full[level]) << level;
    // Level -1 gives the same figure as level 0, while the sum up to level -1 is empty and gives
    // 0. The sum up to level 2 is 210 + 240 + 300 = 750.
    EXPECT_EQ(InfinitySpawnManager::GetGoldAtLevel(-1), 210);
    EXPECT_EQ(InfinitySpawnManager::GetGoldAtLevel(10), 1860);
    EXPECT_DOUBLE_EQ(InfinitySpawnManager::GetAllGoldAtLevel(-1), 0);
    EXPECT_DOUBLE_EQ(InfinitySpawnManager::GetAllGoldAtLevel(2), 750);
    EXPECT_DOUBLE_EQ(InfinitySpawnManager::GetDamagePerLevel(0), 612000);
    EXPECT_FLOAT_EQ(InfinitySpawnManager::GetKoffUnitSpeed(2), 1.2134f);
    EXPECT_FLOAT_EQ(InfinitySpawnManager::GetKoffDifficult(5), 0.6f);
}

// One wave's first unit at a level: the scratch record it was taken out with and the bonus.
TEST_F(InfinitySpawnManagerTest, TheUnitsOfALevelFollowTheFormulas) {
    struct Case {
        int level;
        int count;
        float speed;
        ElementType element;
        int kill;
        float bonus;
        float health;
        float shield;
    };
    // The kill energy is 30 % of the level's full energy divided by the unit count and cut to a
    // whole number; the bonus is what the kills leave over. Level 5: 660 * 0.3 / 10 = 19.8, so 19
    // a kill and 660 - 190 = 470. Level 10 with 8 units: 69.75 becomes 69, and 1860 - 552 = 1308.
    const Case cases[] = {
        {0, 10, 2, ElementType::None, 6, 150, 7565.5f, 0},
        {5, 10, 2, ElementType::None, 19, 470, 261677.9f, 0},
        {10, 8, 3, ElementType::None, 69, 1308, 1518038.8f, 0},
        {1, 10, 2, ElementType::Fire, 7, 170, 0, 0}, // health and shield each half of the level's figure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Element* element = c.element == ElementType::Fire ? &fire : &none;
        // The list has level + 1 entries and the element under test is the last, so the driver
        // finds it only if it indexes the list by level. A wrong index in the Fire case would give
        // a unit without a shield.
        std::vector<Element*> types(static_cast<size_t>(c.level + 1), &none);
        types.back() = element;
        InfinitySpawnManager* d = MakeDriver({Wave(Kind(c.speed), c.count)}, types);
        // The level is set before the game starts, so the first wave is already composed for it.
        d->LoadingLevelWave(c.level);
        GameStart();
        // This is just past the 0.5 second wait, when the first unit is out and the wave's scratch
        // record is filled.
        StepSeconds(0.55f);
        ASSERT_NE(d->stat(), nullptr);
        EXPECT_EQ(d->stat()->Energy, c.kill);
        EXPECT_FLOAT_EQ(d->energyPerwave, c.bonus);
        EXPECT_EQ(d->stat()->MyElement, element);
        const double levelHp = InfinitySpawnManager::GetFinallHp(
            c.level, InfinitySpawnManager::GetStartHp(c.count, InfinitySpawnManager::GetKoffUnitSpeed(c.speed),
                                                      InfinitySpawnManager::GetDamagePerLevel(c.level)));
        // A health of 0 in the table means there is no literal figure; that case is checked
        // against the formulas below.
        if (c.health > 0) {
            EXPECT_NEAR(d->stat()->MaxHp, c.health, 0.1f);
        }
        if (c.element == ElementType::None) {
            EXPECT_EQ(d->stat()->MaxShield, 0);
        } else {
            EXPECT_FLOAT_EQ(d->stat()->MaxHp, static_cast<float>(levelHp) / 2);
            EXPECT_FLOAT_EQ(d->stat()->MaxShield, static_cast<float>(levelHp) / 2);
        }
        ASSERT_FALSE(totals.empty());
        // The announced total counts health alone. In the Fire case it is ten times the halved
        // health, without the shield.
        EXPECT_NEAR(totals.back(), d->stat()->MaxHp * static_cast<float>(c.count), 1.0f);
        engine::Destroy(d->gameObject());
        Step(1);
    }
}

TEST_F(InfinitySpawnManagerTest, TheSceneScalesTheFormulasHealthAndTheWaveTotal) {
    // At scale 0.5 the health is 7565.5 / 2 = 3782.75. At 0.01 it is 75.655, which Fire then
    // splits into about 37.83 health and as much shield, so the scale applies before the split.
    const struct {
        float scale;
        ElementType element;
        float health, shield;
    } cases[] = {{0.5f, ElementType::None, 7565.5f / 2, 0}, {0.01f, ElementType::Fire, 75.655f / 2, 75.655f / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        InfinitySpawnManager* d = MakeDriver({Wave(Kind(2), 10)}, {c.element == ElementType::Fire ? &fire : &none});
        // The scale has to be in place before GameStart, since the first wave's health is worked
        // out after it.
        d->healthScale = c.scale;
        GameStart();
        StepSeconds(0.55f);
        ASSERT_NE(d->stat(), nullptr);
        EXPECT_NEAR(d->stat()->MaxHp, c.health, 0.01f);
        EXPECT_NEAR(d->stat()->MaxShield, c.shield, 0.01f);
        ASSERT_FALSE(totals.empty());
        EXPECT_NEAR(totals.back(), c.health * 10, 0.1f);
        EXPECT_EQ(d->stat()->Energy, 6) << "the energy keeps its formula";
        engine::Destroy(d->gameObject());
        Step(1);
    }
}

TEST_F(InfinitySpawnManagerTest, ElementsCycleByLevel) {
    // With three elements the index is the level modulo 3, so levels 3 and 4 come back to none and
    // fire. The list holds a single wave, which shows that the element follows the level and not
    // the wave item.
    InfinitySpawnManager* d = MakeDriver({Wave(Kind(2), 1)}, {&none, &fire, &water});
    const Element* expected[] = {&none, &fire, &water, &none, &fire};
    GameStart();
    for (int level = 0; level < 5; ++level) {
        StepSeconds(0.55f);
        ASSERT_NE(d->stat(), nullptr);
        EXPECT_EQ(d->stat()->MyElement, expected[level]) << "level " << level;
        // Together with the 0.55 above, a round lasts 1.6 seconds, the sum of a one-unit wave's
        // waits. Each check therefore falls after that level's unit has appeared, and no clear is
        // broadcast to move the level on.
        StepSeconds(1.05f);
    }
}

// Three items told apart by their counts (1, 2, 3 units): which item each level uses.
TEST_F(InfinitySpawnManagerTest, TheLevelGrowsByOnePerWaveAndTheListWraps) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared in time" : "not cleared");
        // The handlers go on appending across both passes, so these lists are emptied for the
        // comparisons below. The totals are kept and compared by size instead.
        starts.clear();
        completes.clear();
        UnitStats* kind = Kind(2);
        InfinitySpawnManager* d = MakeDriver({Wave(kind, 1), Wave(kind, 2), Wave(kind, 3)}, {&none});
        std::vector<int> items;
        GameStart();
        for (int wave = 0; wave < 5; ++wave) {
            const size_t before = totals.size();
            while (completes.size() <= static_cast<size_t>(wave)) Step(1);
            ASSERT_GT(totals.size(), before);
            // The index is read when the wave completes, before a clear or the end of the kill
            // time moves the driver to the next item.
            items.push_back(d->waveIndex);
            // A clear sent right after completion falls inside the one second kill time. Without
            // it the wait runs out, and both ways must raise the level by exactly one.
            if (cleared) Messenger<>::Broadcast(GameEvents::WAVE_CLEAR, kQuiet);
        }
        EXPECT_EQ(starts, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(completes, starts);
        EXPECT_EQ(items, (std::vector<int>{0, 1, 2, 0, 1}));
        engine::Destroy(d->gameObject());
        Step(1);
    }
}

// The resume comes while the first wave waits: the level, the item it is composed from, the payment.
TEST_F(InfinitySpawnManagerTest, ABattleResumesFromTheLastMultipleOfFive) {
    struct Case {
        int stored;
        int level;
        float paid;
    };
    double upTo16 = 0;
    for (int i = 1; i <= 16; ++i) upTo16 += InfinitySpawnManager::GetGoldAtLevel(i);
    // A resumed battle is paid the full energy of levels 1 to level + 1. Stored 5 resumes at 5 and
    // pays 240 + 300 + 390 + 510 + 660 + 840 = 2940; stored 17 rounds down to 15 and pays levels 1
    // to 16, which is 27840. Stored 4 rounds down to 0 and pays nothing.
    const Case cases[] = {{0, 0, 0}, {4, 0, 0}, {5, 5, 2940}, {17, 15, static_cast<float>(upTo16)}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // The stored level is written before the driver is made, so it is there whenever the
        // driver reads it.
        settings->SetInt(InfinitySpawnManager::StoredLevelKey, c.stored);
        energy.clear();
        starts.clear();
        // Items of 1 to 4 units: the first wave's size names its item.
        UnitStats* kind = Kind(2);
        InfinitySpawnManager* d = MakeDriver({Wave(kind, 1), Wave(kind, 2), Wave(kind, 3), Wave(kind, 4)}, {&none});
        GameStart();
        Step(1);
        // The resume is triggered here, one frame into the 0.5 second wait, so the waiting wave
        // has to be composed again for the new level.
        Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
        float paid = 0;
        // The payments are added up, so the test does not depend on how many broadcasts they
        // arrive in.
        for (float e : energy) paid += e;
        EXPECT_FLOAT_EQ(paid, c.paid);
        const size_t before = totals.size();
        StepSeconds(0.55f);
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0], c.level + 1);
        ASSERT_GT(totals.size(), before);
        // Level 5 uses item 1 with 2 units, and level 15 uses item 3 with 4 units.
        const int item = c.level % 4;
        EXPECT_EQ(d->waveIndex, item);
        const float one = static_cast<float>(
            InfinitySpawnManager::GetFinallHp(c.level, InfinitySpawnManager::GetStartHp(
                                                           item + 1, InfinitySpawnManager::GetKoffUnitSpeed(2),
                                                           InfinitySpawnManager::GetDamagePerLevel(c.level))));
        // The tolerance scales with one unit's health, because the health grows with the level and
        // a fixed margin would not suit both ends.
        EXPECT_NEAR(totals.back(), one * static_cast<float>(item + 1), one * 1e-5f);
        ASSERT_NE(d->stat(), nullptr);
        // Level 5 gives 660 * 0.3 / 2 = 99 a kill. A wave still composed from item 0 would have
        // one unit and pay twice that.
        const int kill = static_cast<int>(static_cast<float>(InfinitySpawnManager::GetGoldAtLevel(c.level)) * 0.3f /
                                          static_cast<float>(item + 1));
        EXPECT_EQ(d->stat()->Energy, kill) << "the first resumed wave is composed from item " << item;
        engine::Destroy(d->gameObject());
        Step(1);
    }
}

// A clear in time names the next wave's level and pays the bonus; at the list's end too.
TEST_F(InfinitySpawnManagerTest, AClearNamesTheNextWavesLevelAndPaysTheBonus) {
    UnitStats* kind = Kind(2);
    InfinitySpawnManager* d = MakeDriver({Wave(kind, 10), Wave(kind, 10)}, {&none});
    GameStart();
    const std::string expected[] = {"true,1,1", "true,2,2", "true,3,3"};
    // The third bonus is 0 because its figure is not checked; that payment is compared with
    // energyPerwave alone.
    const float bonus[] = {150, 170, 0};
    for (int wave = 0; wave < 3; ++wave) {
        while (completes.size() <= static_cast<size_t>(wave)) Step(1);
        available.clear();
        energy.clear();
        // The bonus is read before the clear, because the driver may change it for the next wave
        // while handling the event.
        const float before = d->energyPerwave;
        Messenger<>::Broadcast(GameEvents::WAVE_CLEAR, kQuiet);
        ASSERT_EQ(available.size(), 1u);
        EXPECT_EQ(available[0], expected[wave]) << "wave " << wave + 1;
        ASSERT_EQ(energy.size(), 1u);
        EXPECT_FLOAT_EQ(energy[0], before);
        if (wave < 2) {
            EXPECT_FLOAT_EQ(energy[0], bonus[wave]);
        }
        Messenger<>::Broadcast(GameEvents::WAVE_CLEAR, kQuiet);
        EXPECT_EQ(available.size(), 1u) << "a second clear of the same wave does nothing";
    }
}

TEST_F(InfinitySpawnManagerTest, AWaveNotClearedInTimePaysNoBonus) {
    InfinitySpawnManager* d = MakeDriver({Wave(Kind(2), 10)}, {&none});
    GameStart();
    while (completes.empty()) Step(1);
    // The one second kill time has run out and the next wave is in its 0.5 second wait, so the
    // clear sent below comes too late. The next wave was still announced as available.
    StepSeconds(1.05f);
    ASSERT_GE(available.size(), 1u);
    EXPECT_EQ(available.back(), "true,1,1");
    energy.clear();
    Messenger<>::Broadcast(GameEvents::WAVE_CLEAR, kQuiet);
    EXPECT_TRUE(energy.empty());
    // The timeout has already raised the level to 1, and the late clear must not raise it again.
    EXPECT_EQ(d->dopIndex, 1);
}

TEST_F(InfinitySpawnManagerTest, WithoutElementsTheWavesStopWithAMessage) {
    MakeDriver({Wave(Kind(2), 3)}, {});
    GameStart();
    StepSeconds(1.0f);
    EXPECT_TRUE(log.Contains("'types' is empty"));
    // The wave must not complete without an element to give its units; the driver logs the reason
    // instead of indexing an empty list.
    EXPECT_TRUE(completes.empty());
}

} // namespace
