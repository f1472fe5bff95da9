// The battle's energy bank: buying and spending, the incomes with and without
// the energy skill's factor, the per-wave entries, and the read-out with its
// pop-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/Basis.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Drives the energy bank through its methods and through broadcasts, then compares the change in
// its balance and the events it sends. The plain fixture gives each test a bank holding 100 and
// records spent and updated amounts. A second fixture builds on it and attaches a read-out, so the
// text and pop-ups can be checked both directly and through the bank. Sums are mostly taken as
// differences, because the balance carries over from case to case.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

class EnergyBank : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        bank = Make("Energy")->AddComponent<EnergyGenerator>();
        bank->_energy = 100;
        Messenger<int>::AddListener(GameEvents::EnergySpent, spentHandler);
        Messenger<float>::AddListener(GameEvents::ENERGY_UPDATE, updatedHandler);
    }
    void TearDown() override {
        Messenger<int>::RemoveListener(GameEvents::EnergySpent, spentHandler);
        Messenger<float>::RemoveListener(GameEvents::ENERGY_UPDATE, updatedHandler);
    }

    // A sold tower whose refund is `refund` (70 % of the invested energy).
    TowerBase* SoldTower(int invested) {
        basis.BaseLevelUpCost = {invested};
        auto* proto = Make("Prototype")->AddComponent<Prototype>();
        proto->MyBasis = &basis;
        auto* tower = Make("Tower")->AddComponent<TowerBase>();
        tower->Init(proto, CurrentDropAreaBonus::None);
        return tower;
    }

    EnergyGenerator* bank = nullptr;
    // The prototype stores a pointer to this basis, so it is a fixture member that outlives the
    // call to SoldTower.
    Basis basis;
    std::vector<int> spent;
    std::vector<float> updated;
    Messenger<int>::Handler spentHandler{engine::DelegateKey{this, "spent"}, [this](int v) { spent.push_back(v); }};
    Messenger<float>::Handler updatedHandler{engine::DelegateKey{this, "updated"},
                                             [this](float v) { updated.push_back(v); }};
};

TEST_F(EnergyBank, SpendingPaysWhatTheBankHoldsAndRefusesMore) {
    struct Case {
        float amount;
        bool paid;
        float left;
        std::vector<int> spentEvents;
    };
    // The whole balance can be spent, but 100.01 is refused without any event. The spent event
    // carries a whole number, so 12.7 is reported as 12 while the bank loses the full 12.7.
    // Spending 0 counts as paid and still sends both events.
    const Case cases[] = {
        {100, true, 0, {100}},
        {100.01f, false, 100, {}},
        {12.7f, true, 87.3f, {12}},
        {0, true, 100, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        bank->_energy = 100;
        spent.clear();
        updated.clear();
        EXPECT_EQ(bank->CanBuy(c.amount), c.paid);
        EXPECT_FLOAT_EQ(bank->_energy, 100) << "CanBuy changes nothing";
        EXPECT_EQ(bank->SpendEnergy(c.amount), c.paid);
        EXPECT_FLOAT_EQ(bank->_energy, c.left);
        EXPECT_EQ(spent, c.spentEvents);
        EXPECT_EQ(updated, c.paid ? std::vector<float>{c.left} : std::vector<float>{});
    }
}

TEST_F(EnergyBank, TheFactorMultipliesKillsSalesAndTowerEnergyButNotWaveEntries) {
    bank->EnergyPerWave = {20};
    auto* unit = Make("Unit")->AddComponent<UnitBase>();
    unit->EnergyCollect = 5;
    // A plain Base is neither a unit nor a tower. Its death, like the tower's, goes through the
    // same event as the kill and must add nothing.
    auto* staticObject = Make("Barrack")->AddComponent<Base>();
    TowerBase* tower = SoldTower(50); // refund 35
    struct Case {
        const char* income;
        float factor;
        float added;
    };
    // The factor goes 1, 2, 1, 2 over the cases, which shows that a new factor replaces the old
    // one instead of multiplying it. A kill worth 5 pays 10 at factor 2, while the wave entry
    // stays at 20.
    const Case cases[] = {
        {"kill", 1, 5},     {"kill", 2, 10},       {"add_energy", 1, 3}, {"add_energy", 2, 6},
        {"sale", 1, 35},    {"sale", 2, 70},       {"static death", 2, 0}, {"tower death", 2, 0},
        {"wave entry", 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.income) + " x" + std::to_string(c.factor));
        Messenger<float>::Broadcast(GameEvents::SetEnergyFactor, c.factor); // requires the bank as listener
        // Resetting the level makes entry 0 payable again, since an entry below waveLevel counts
        // as already paid.
        bank->waveLevel = 0;
        const float before = bank->_energy;
        const std::string income = c.income;
        if (income == "kill") Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectDieStart, unit, kQuiet);
        if (income == "add_energy") Messenger<float>::Broadcast(GameEvents::AddEnergy, 3.0f, kQuiet);
        if (income == "sale") Messenger<TowerBase*>::Broadcast(GameEvents::TowerSale, tower, kQuiet);
        if (income == "static death") Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectDieStart, staticObject, kQuiet);
        if (income == "tower death") Messenger<IBaseInfo*>::Broadcast(GameEvents::ObjectDieStart, tower, kQuiet);
        if (income == "wave entry")
            Messenger<bool, int>::Broadcast(GameEvents::ForceWaveAvalebleStateChange, true, 0, kQuiet);
        EXPECT_FLOAT_EQ(bank->_energy - before, c.added);
    }
}

TEST_F(EnergyBank, EachWaveEntryIsPaidOnceTheFirstTimeItsWaveBecomesAvailable) {
    // Each entry is a different power of ten, so the amount paid tells which entry it came from.
    bank->EnergyPerWave = {1, 10, 100, 1000};
    // Inside this test the local name hides the fixture's Step, so no frames are advanced here.
    struct Step {
        bool available;
        int level;
        bool viaR; // the endless driver's variant
        float paid;
        int waveLevel;
    };
    // An entry is paid when its wave is available and its level is not below waveLevel, which then
    // becomes level + 1. Level 2 pays 100 and sets 3, so level 1 pays nothing afterwards. An
    // unavailable level 4 changes nothing; an available one lies past the list, pays 0 and still
    // moves waveLevel to 5.
    const Step steps[] = {
        {true, 2, false, 100, 3}, {true, 2, false, 0, 3}, {true, 1, false, 0, 3}, {true, 3, true, 1000, 4},
        {false, 4, false, 0, 4},  {true, 4, false, 0, 5},  {true, 4, true, 0, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        const float before = bank->_energy;
        // Both events share one waveLevel, so a wave paid through one is not paid again through
        // the other. The last argument, 9, has no effect on the payment.
        if (s.viaR)
            Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, s.available, s.level, 9, kQuiet);
        else
            Messenger<bool, int>::Broadcast(GameEvents::ForceWaveAvalebleStateChange, s.available, s.level, kQuiet);
        EXPECT_FLOAT_EQ(bank->_energy - before, s.paid);
        EXPECT_EQ(bank->waveLevel, s.waveLevel);
    }
}

TEST_F(EnergyBank, AfterTheStartSequenceTheEnergyIsTheStartEnergy) {
    bank->EnergyPerWave = {40};
    Messenger<bool, int>::Broadcast(GameEvents::ForceWaveAvalebleStateChange, true, 0, kQuiet); // "game_start"
    EXPECT_FLOAT_EQ(bank->_energy, 140);
    updated.clear();
    // The start energy overwrites the balance: 140 becomes 250, not 390, and a single update is
    // sent.
    Messenger<int>::Broadcast(GameEvents::SetStartEnergy, 250, kQuiet);
    EXPECT_FLOAT_EQ(bank->_energy, 250);
    EXPECT_EQ(updated, (std::vector<float>{250}));
}

TEST_F(EnergyBank, TheNewestBankIsTheLinkAndADestroyedBankHearsNothing) {
    auto* second = Make("Energy2")->AddComponent<EnergyGenerator>();
    EXPECT_EQ(EnergyGenerator::Link.get(), second);
    engine::DestroyImmediate(second->gameObject());
    // The link becomes null and does not fall back to the first bank, although that one still
    // exists and listens.
    EXPECT_EQ(EnergyGenerator::Link.get(), nullptr);
    // The fixture's own listeners are on other events, so these counts come from banks alone. A
    // count of 2 would mean the destroyed bank had left a handler behind.
    for (const char* e : {GameEvents::ObjectDieStart, GameEvents::ForceWaveAvalebleStateChange,
                          GameEvents::ForseWaveAvalebleStateChangeR, GameEvents::TowerSale, GameEvents::AddEnergy,
                          GameEvents::SetStartEnergy, GameEvents::SetEnergyFactor})
        EXPECT_EQ(MessengerInternal::HandlerCount(e), 1u) << e; // the first bank's
    engine::DestroyImmediate(bank->gameObject());
    EXPECT_EQ(MessengerInternal::HandlerCount(GameEvents::AddEnergy), 0u);
}

class EnergyReadOut : public EnergyBank {
protected:
    void SetUp() override {
        // The override replaces the base setup, so it has to be called for the bank and the
        // listeners to exist.
        EnergyBank::SetUp();
        engine::GameObject* root = Make("EnergyView");
        root->SetActive(false); // the view is created with its scene fields set
        view = root->AddComponent<EnergyGeneratorView>();
        view->label = Make("Label", &root->transform())->AddComponent<engine::UILabel>();
        view->label->depth = 7;
        engine::GameObject* pref = Make("PopUp", &root->transform());
        pref->transform().SetPosition({3, 4, 0});
        view->labelPref = pref->AddComponent<engine::UILabel>();
        // Activating the root comes after the label and the pop-up prefab are set, because the
        // view builds its five pop-ups from them when it wakes.
        root->SetActive(true);
        bank->view = view;
    }
    EnergyGeneratorView* view = nullptr;
};

TEST_F(EnergyReadOut, EveryChangeShowsTheAmountAndAPopUpOfTheChange) {
    ASSERT_EQ(view->animateLabels.size(), 5u);
    struct Case {
        float energy, delta;
        std::string label, popUp;
        bool green;
    };
    // Amounts are cut to whole numbers, not rounded: 57.99 shows as 57 and -47.99 as -47. The sign
    // is taken from the change itself, so -0.4 reads "-0" and is red.
    const Case cases[] = {
        {112.9f, 12.9f, "112", "+12", true},
        {57.99f, -0.4f, "57", "-0", false},
        {10, -47.99f, "10", "-47", false},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popUp);
        view->UpdateEnergy(c.energy, c.delta);
        EXPECT_EQ(view->label->text, c.label);
        engine::UILabel* p = view->animateLabels[static_cast<size_t>(slot)].get();
        EXPECT_EQ(p->text, c.popUp);
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->depth, 7);
        EXPECT_EQ(p->color, c.green ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        ++slot;
    }
    // A change of 0 only shows the amount.
    view->UpdateEnergy(33, 0);
    EXPECT_EQ(view->label->text, "33");
    // lastActivIndex is the slot the next pop-up will use. Three changes moved it to 3, and the
    // change of 0 left it there.
    EXPECT_EQ(view->lastActivIndex, 3);
    StepSeconds(1.2f);
    for (const auto& l : view->animateLabels) EXPECT_FALSE(l->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(view->animateLabels[0]->transform()->localPosition().y, -20);
}

TEST_F(EnergyReadOut, ASixthChangeWithinASecondReusesTheOldestPopUp) {
    // Five changes fill all the slots and bring the index back to 0, so the sixth lands on the
    // first pop-up.
    for (int i = 1; i <= 5; ++i) view->UpdateEnergy(static_cast<float>(i), 1);
    Step(10);
    // The handle is copied while the tween is running, because the slot holds a new tween after
    // the sixth change.
    const engine::Tween first = view->tweeners[0];
    ASSERT_TRUE(first.IsActive());
    view->UpdateEnergy(6, 6);
    EXPECT_FALSE(first.IsComplete()); // cut short, not completed
    EXPECT_TRUE(view->tweeners[0].IsActive());
    EXPECT_EQ(view->animateLabels[0]->text, "+6");
    EXPECT_TRUE(view->animateLabels[0]->gameObject()->activeSelf());
    EXPECT_EQ(view->lastActivIndex, 1);
}

TEST_F(EnergyReadOut, TheBankRefreshesTheReadOutAfterEveryChange) {
    bank->SpendEnergy(30);
    EXPECT_EQ(view->label->text, "70");
    EXPECT_EQ(view->animateLabels[0]->text, "-30");
    Messenger<int>::Broadcast(GameEvents::SetStartEnergy, 250, kQuiet);
    // The read-out shows the new balance, but the index stays at the 1 left by the spending, so no
    // second pop-up was used.
    EXPECT_EQ(view->label->text, "250");
    EXPECT_EQ(view->lastActivIndex, 1) << "the start energy shows no pop-up";
}

} // namespace
