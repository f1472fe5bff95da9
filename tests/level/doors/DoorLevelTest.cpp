// The door test level played headless: a tap on the door's button pays its
// price and closes the upper lane for its time, the units brake in the speed
// zone on the lower lane, and the battle reaches its end.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "level/PathBlocker.h"
#include "level/PathPoint.h"
#include "level/SpeedBlock.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// The fixture subscribes to the end message before the scene loads, so an end sent at any moment
// of the battle sets the shared flag. The test clicks the button through the UI driver, compares
// energy, node and button two frames later, then steps frame by frame until that flag is set,
// noting on the way whether the zone tracked a unit.
class DoorLevelTest : public testing_support::EngineFixture {
protected:
    DoorLevelTest() : driver(engine) {}
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        Messenger<int, int>::AddListener(GameEvents::EndGameEvent, endHandler);
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelDoor"));
    }
    // The handler captures this fixture, so it has to leave the static messenger before the
    // fixture is destroyed.
    void TearDown() override { Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, endHandler); }
    bool ended = false;
    Messenger<int, int>::Handler endHandler{engine::DelegateKey{this, "end"}, [this](int, int) { ended = true; }};
    engine::UITestDriver driver;
};

TEST_F(DoorLevelTest, TheDoorIsPaidAndClosedAndTheZoneBrakes) {
    auto* door = engine::GameObject::Find("PayDoor")->GetComponent<PathBlocker>();
    auto* zone = engine::GameObject::Find("SpeedZone")->GetComponent<SpeedBlock>();
    PathPoint* up = engine::GameObject::Find("MainPathPoint/Up")->GetComponent<PathPoint>();
    ASSERT_TRUE(door && zone && up);
    Step(3);
    ASSERT_TRUE(door->sprites->activeInHierarchy()) << "the lower lane is open, so the door may close";
    EXPECT_EQ(door->text->text, "30");
    const float before = EnergyGenerator::Link->_energy;
    ASSERT_TRUE(driver.Click("PayDoor/Button"));
    Step(2);
    EXPECT_FLOAT_EQ(EnergyGenerator::Link->_energy, before - 30);
    EXPECT_TRUE(up->IsBusy);
    EXPECT_FALSE(door->sprites->activeInHierarchy());
    bool braked = false;
    // The bound of 12000 frames ends the loop even if no end message comes; the check after it
    // then fails.
    for (int i = 0; i < 60 * 200 && !ended; ++i) {
        Step(1);
        // The flag latches: one frame with a tracked unit is enough, though the zone may be empty
        // again at the end.
        braked = braked || zone->TrackedCount() > 0;
    }
    EXPECT_TRUE(ended) << "the battle reached its end";
    EXPECT_TRUE(braked) << "units crossed the speed zone";
    EXPECT_FALSE(up->IsBusy) << "the door opened again after its time";
    // The label has moved on from the 30 just paid to the price of the next closing.
    EXPECT_EQ(door->text->text, "45");
}

} // namespace
