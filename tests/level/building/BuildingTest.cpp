// Building, selecting, levelling and selling towers on the building test level,
// with the player's taps, exact energy and refunds, and the path check.
#include <cmath>

#include "BuildKit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/content/Content.h"
#include "engine/loop/Time.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

using namespace game;

namespace {

class BuildingTest : public build_test::BuildKit {};

int Truncate(float v) { return static_cast<int>(v); }

TEST_F(BuildingTest, EveryBasisIsBuiltSelectedLevelledAndSoldForExactEnergy) {
    const char* bases[] = {"Arrows", "Laser", "Rocket", "Gauss", "Mortar", "Disruptor", "LaserPremium", "GaussPremium",
                           "RocketPremium"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(bases[i]);
        const std::string spot = "Side" + std::to_string(i);
        Prototype* p = Proto(i);
        ASSERT_EQ(p->MyBasis->Name, bases[i]);
        const int cost = p->GetBaseCost();
        EXPECT_EQ(Card(i)->Cost, cost);
        EXPECT_EQ(Card(i)->costLabel->text, std::to_string(cost));

        float energy = bank->_energy;
        Build(spot, i);
        EXPECT_FLOAT_EQ(bank->_energy, energy - cost);
        TowerBase* tower = TowerOn(spot);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->MyPrototype.get(), p);
        EXPECT_EQ(tower->gameObject()->name, MyAssetStaticManager::GetTemplateName(p) + "(Clone)");
        EXPECT_EQ(tower->MyBonus, Spot(spot)->bonus);
        EXPECT_FALSE(Spot(spot)->Availiable());
        EXPECT_FALSE(Find(Panel)->activeSelf());

        // Selecting it opens the tower panel with its ring.
        TapTowerOn(spot);
        StepSeconds(0.4f);
        EXPECT_EQ(Manager()->saveTower.get(), tower);
        EXPECT_TRUE(Find(TowerPanel)->activeSelf());
        EXPECT_EQ(Label("Level"), "LEVEL 1");
        engine::GameObject* ring = ManagerView()->RangeView.get();
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->activeSelf());
        const float r = tower->MyAttackers().front()->MaxRange();
        EXPECT_NEAR(ring->transform().localScale().x, 2 * r, 1e-4f);
        EXPECT_LT((ring->transform().position() - tower->GlobalPosition()).magnitude(), 1e-4f);

        // Level-up through the panel's button.
        const int levelCost = tower->LevelUpCost;
        ASSERT_GT(levelCost, 0);
        EXPECT_EQ(Label("Upgrade/Cost"), std::to_string(levelCost));
        energy = bank->_energy;
        Tap(std::string(TowerPanel) + "/Upgrade/Button");
        EXPECT_EQ(tower->MyLevel, 2);
        EXPECT_FLOAT_EQ(bank->_energy, energy - levelCost);
        EXPECT_EQ(Label("Level"), "LEVEL 2");

        // The sale pays at once; the spot comes free 45 game seconds later.
        const int refund = Truncate(0.7f * static_cast<float>(p->MyBasis->BaseLevelUpCost[0] + levelCost));
        EXPECT_EQ(tower->GetSpendEnergy(), refund);
        EXPECT_EQ(Label("Sell/Cost"), std::to_string(refund));
        energy = bank->_energy;
        Tap(std::string(TowerPanel) + "/Sell/Button");
        EXPECT_FLOAT_EQ(bank->_energy, energy + refund);
        StepSeconds(0.4f);
        EXPECT_FALSE(Find(TowerPanel)->activeSelf());
        EXPECT_FALSE(ring->activeSelf());
        EXPECT_FALSE(Spot(spot)->Availiable());
        StepSeconds(44.0f);
        EXPECT_FALSE(Spot(spot)->Availiable());
        StepSeconds(1.2f);
        EXPECT_TRUE(Spot(spot)->Availiable());
        EXPECT_EQ(TowerOn(spot), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BuildingTest, ATowerOnOneRouteMakesTheOtherRouteUnbuildableAndItsTapIsRefused) {
    EXPECT_TRUE(Spot("SpotA")->Availiable());
    EXPECT_TRUE(Spot("SpotB")->Availiable());
    // The only node between the core and the exit: rated at the battle's start, never offered.
    EXPECT_FALSE(Spot("SpotC")->Availiable());

    Build("SpotA", 0);
    ASSERT_NE(TowerOn("SpotA"), nullptr);
    EXPECT_TRUE(Node("A")->IsBusy);
    EXPECT_TRUE(Spot("SpotA")->obstacle()->carving());
    // A tower on B too would close the last way to the core.
    EXPECT_FALSE(Spot("SpotB")->Availiable());
    EXPECT_EQ(Spot("SpotB")->myState, DropAreaViewState::UNAVALEBLE);
    EXPECT_FALSE(Spot("SpotB")->mCol()->enabled());
    const float energy = bank->_energy;
    driver.Click("DropAreas/SpotB");
    StepSeconds(0.5f);
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    EXPECT_FALSE(Find(Panel)->activeSelf());
    EXPECT_FLOAT_EQ(bank->_energy, energy);
    EXPECT_EQ(TowerOn("SpotB"), nullptr);
}

TEST_F(BuildingTest, ASpotThatBecameUnbuildableWhileThePanelWasOpenIsNotBuiltOn) {
    TapSpot("SpotB");
    StepSeconds(0.4f);
    ASSERT_EQ(builder->activDropArea.get(), Spot("SpotB"));
    // A mechanism closes the upper route while the panel is open, and its check runs.
    Node("AL")->IsBusy = true;
    Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
    ASSERT_FALSE(Spot("SpotB")->Availiable());
    const float energy = bank->_energy;
    // Its card is still on the screen: the tap is taken and refused.
    TapCard(0);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bank->_energy, energy);
    EXPECT_EQ(TowerOn("SpotB"), nullptr);
    EXPECT_FALSE(Node("B")->IsBusy);
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    EXPECT_FALSE(Find(Panel)->activeSelf());
}

TEST_F(BuildingTest, CardsTheBankCannotPayAreGreyedAndRefuseTaps) {
    // Exactly the cheapest card's cost: that card builds and leaves nothing.
    const int cheapest = Card(5)->Cost; // the disruptor without element
    bank->SpendEnergy(bank->_energy - static_cast<float>(cheapest));
    ASSERT_FLOAT_EQ(bank->_energy, static_cast<float>(cheapest));
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const bool canPay = Card(i)->Cost <= cheapest;
        EXPECT_EQ(Card(i)->boxCollider->enabled(), canPay);
        EXPECT_FLOAT_EQ(Card(i)->costLabel->color.r, canPay ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(Card(i)->borders.front()->color.g, canPay ? 1.0f : 0.5f);
    }
    TapSpot("Side0");
    StepSeconds(0.4f);
    TapCard(4); // a mortar: dearer
    StepSeconds(0.5f);
    EXPECT_EQ(TowerOn("Side0"), nullptr);
    EXPECT_EQ(builder->activDropArea.get(), Spot("Side0"));
    TapCard(5);
    StepSeconds(0.5f);
    EXPECT_NE(TowerOn("Side0"), nullptr);
    EXPECT_FLOAT_EQ(bank->_energy, 0);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Card(i)->boxCollider->enabled()) << i;
}

TEST_F(BuildingTest, ATapOnAnotherSpotDuringTheFadeOutKeepsThePanelOpen) {
    TapSpot("Side0");
    StepSeconds(0.4f);
    TapSpot("Side0"); // the selected spot again: the panel fades out
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    StepSeconds(0.1f);
    TapSpot("Side1");
    StepSeconds(0.6f);
    EXPECT_EQ(builder->activDropArea.get(), Spot("Side1"));
    EXPECT_EQ(Spot("Side1")->myState, DropAreaViewState::SELECT);
    EXPECT_EQ(Spot("Side0")->myState, DropAreaViewState::VISIBLE);
    EXPECT_TRUE(Find(Panel)->activeSelf());
    EXPECT_FLOAT_EQ(View()->towerCreatorPanel->alpha, 1.0f);
}

TEST_F(BuildingTest, ATapOnAnotherTowerDuringTheFadeOutKeepsTheTowerPanelOpen) {
    // On the right, clear of the fading panel, which takes taps until it is gone.
    Build("Side5", 0);
    Build("Side6", 1);
    TapTowerOn("Side5");
    StepSeconds(0.4f);
    ASSERT_EQ(Manager()->saveTower.get(), TowerOn("Side5"));
    TapSpot("Side7"); // a free spot: the tower panel fades out, the build panel opens
    StepSeconds(0.1f);
    TapTowerOn("Side6");
    StepSeconds(0.6f);
    EXPECT_EQ(Manager()->saveTower.get(), TowerOn("Side6"));
    EXPECT_TRUE(Find(TowerPanel)->activeSelf());
    EXPECT_TRUE(ManagerView()->RangeView->activeSelf());
    // The tower tap closed the build panel.
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    EXPECT_FALSE(Find(Panel)->activeSelf());
}

TEST_F(BuildingTest, ATapOnTheOpenTowerPanelDoesNotReachTheSpotBehindIt) {
    Build("Side3", 0);
    TapTowerOn("Side3");
    StepSeconds(0.4f);
    engine::Vector2 behind;
    ASSERT_TRUE(driver.ScreenPointOf(*Find("DropAreas/Side0"), behind));
    ASSERT_EQ(driver.FindObject(TowerPanel)->GetComponent<engine::UIWidget>()->RootRect().Contains(
                  engine::UIRoot::main()->ScreenToUI(behind)),
              true);
    driver.ClickAt(behind);
    StepSeconds(0.5f);
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    EXPECT_TRUE(Find(TowerPanel)->activeSelf());
    // The same point with the panel closed reaches the spot.
    Manager()->Hide();
    StepSeconds(0.5f);
    driver.ClickAt(behind);
    Step();
    EXPECT_EQ(builder->activDropArea.get(), Spot("Side0"));
}

// The panels cover part of the map; a tap beside every object closes them, so what lay under them
// can be reached.
TEST_F(BuildingTest, ATapOnNothingClosesEitherPanel) {
    engine::Vector2 nothing;
    ASSERT_TRUE(driver.PointOnNothing(nothing)) << "no point of the screen is clear of every object";

    Build("Side3", 0);
    TapTowerOn("Side3");
    StepSeconds(0.4f);
    ASSERT_EQ(Manager()->saveTower.get(), TowerOn("Side3"));
    driver.ClickAt(nothing);
    StepSeconds(0.5f);
    EXPECT_EQ(Manager()->saveTower.get(), nullptr);
    EXPECT_FALSE(Find(TowerPanel)->activeSelf());
    EXPECT_FALSE(ManagerView()->RangeView->activeSelf());
    // What the panel covered takes taps again.
    TapSpot("Side0");
    EXPECT_EQ(builder->activDropArea.get(), Spot("Side0"));
    StepSeconds(0.4f);
    ASSERT_TRUE(Find(Panel)->activeSelf());

    driver.ClickAt(nothing);
    StepSeconds(0.5f);
    EXPECT_EQ(builder->activDropArea.get(), nullptr);
    EXPECT_FALSE(Find(Panel)->activeSelf());
    EXPECT_EQ(Spot("Side0")->myState, DropAreaViewState::VISIBLE);
    // Nothing was built or paid by the closing taps.
    EXPECT_EQ(TowerOn("Side0"), nullptr);
}

TEST_F(BuildingTest, TheEndOfTheBattleClosesTheBuildPanelAndLeavesTheSelection) {
    TapSpot("Side0");
    StepSeconds(0.4f);
    int shown = 0, hidden = 0;
    View()->ShowEvent.Add({engine::DelegateKey{this, "shown"}, [&](bool v) { ++(v ? shown : hidden); }});
    Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, 10, 4, MessengerMode::DONT_REQUIRE_LISTENER);
    StepSeconds(0.4f);
    EXPECT_FALSE(Find(Panel)->activeSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(builder->activDropArea.get(), Spot("Side0"));
    EXPECT_EQ(Spot("Side0")->myState, DropAreaViewState::SELECT);
}

TEST_F(BuildingTest, AGamePauseHoldsTheFreeingOfASoldTowersSpot) {
    Build("Side4", 2);
    TapTowerOn("Side4");
    StepSeconds(0.4f);
    Tap(std::string(TowerPanel) + "/Sell/Button");
    engine.time().timeScale = 0;
    StepSeconds(60.0f);
    EXPECT_FALSE(Spot("Side4")->Availiable());
    EXPECT_FALSE(Find(TowerPanel)->activeSelf()); // the fade runs in real time
    engine.time().timeScale = 1;
    StepSeconds(45.5f);
    EXPECT_TRUE(Spot("Side4")->Availiable());
}

} // namespace
