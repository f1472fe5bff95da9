// The pay door on the drop test level, closing the upper route's node A2: its
// prices, its closing time and countdown, and the taps it refuses (too little
// energy, a closing under way, a closing that would cut the way).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllPlayerPreffKeys.h"
#include "engine/object/Transform.h"
#include "level/EnergyGenerator.h"
#include "level/EnergyGeneratorView.h"
#include "level/PathBlocker.h"
#include "level/drop/DropKit.h"

using namespace game;

namespace {

// The fixture puts a hand-built door on the kit's level, gives it a bank to draw on and counts two
// messages, the path check and the door message. The tests make a door, start the game, call the
// door's own methods in place of real taps and step frames until its tween flag reports rest. Bank
// and counters are shared with the handlers, so the tests compare them with values read before a
// tap or with the known start. The last test turns the order round and starts the game before the
// door exists.
class PathBlockerTest : public drop_test::DropKit {
protected:
    void SetUp() override {
        DropKit::SetUp();
        bank = Make("Energy")->AddComponent<EnergyGenerator>();
        // Enough for every closing here: the longest run pays 50 + 75 + 100 + 100 + 100 = 425. A
        // tap refused for its price therefore needs a test to lower the bank first.
        bank->_energy = 1000;
        Messenger<>::AddListener(GameEvents::BUILD_TOWER_IN_PATH, checkHandler);
        Messenger<>::AddListener(AllPlayerPreffKeys::DOOR_OPENED, doorHandler);
    }
    // Both handlers capture this fixture and are removed with the same handler objects that were
    // added, before the kit is torn down.
    void TearDown() override {
        Messenger<>::RemoveListener(GameEvents::BUILD_TOWER_IN_PATH, checkHandler);
        Messenger<>::RemoveListener(AllPlayerPreffKeys::DOOR_OPENED, doorHandler);
        DropKit::TearDown();
    }

    // Wires every part before the single step at the end, so the door's first frame already finds
    // its prices, time and objects. The price text sits on the button object and the countdown
    // text on the time bar object, so switching either object off hides its text too.
    PathBlocker* MakeDoor(std::vector<int> prices, float time) {
        engine::GameObject* go = Make("Door");
        auto* d = go->AddComponent<PathBlocker>();
        d->costPerLift = std::move(prices);
        d->timeToBlock = time;
        d->door = Make("Leaf", &go->transform());
        d->obstacle = Make("Blocker", &go->transform());
        // The cast gives null if the spot is not a door's drop area.
        d->dropArea = dynamic_cast<PathBlockerDropArea*>(Spot("Bridge"));
        d->sprites = Make("Button", &go->transform());
        d->text = d->sprites->AddComponent<engine::TextMesh>();
        d->energyIcon = Make("Icon", &d->sprites->transform())->AddComponent<engine::SpriteRenderer>();
        d->timeBar = Make("TimeBar", &go->transform());
        d->timeText = d->timeBar->AddComponent<engine::TextMesh>();
        d->sprite = Make("Bar", &d->timeBar->transform())->AddComponent<engine::SpriteRenderer>();
        Step(1);
        return d;
    }
    // A closing from the tap to the door at rest again.
    void CloseAndReopen(PathBlocker* d) {
        d->OnButtonClick();
        // The wait relies on the tap clearing tweenComplite at once: were it still true, the loop
        // would end without a step. The limit of 2000 frames turns a door that never comes to rest
        // into a failure.
        for (int i = 0; i < 2000 && !d->tweenComplite; ++i) Step(1);
        ASSERT_TRUE(d->tweenComplite);
    }
    float Spent(float before) const { return before - bank->_energy; }

    EnergyGenerator* bank = nullptr;
    int checks = 0, doors = 0;
    Messenger<>::Handler checkHandler{engine::DelegateKey{this, "check"}, [this] { ++checks; }};
    Messenger<>::Handler doorHandler{engine::DelegateKey{this, "door"}, [this] { ++doors; }};
};

TEST_F(PathBlockerTest, EachClosingCostsTheNextPriceAndTheLastOneRepeats) {
    PathBlocker* d = MakeDoor({50, 75, 100}, 1);
    GameStart();
    EXPECT_EQ(d->text->text, "50");
    const float expected[] = {50, 75, 100, 100, 100};
    // The label runs one closing ahead of the payment: after 50 is paid it reads 75. From the
    // third closing on both stay at 100, the end of the list.
    const char* shownAfter[] = {"75", "100", "100", "100", "100"};
    for (int i = 0; i < 5; ++i) {
        const float before = bank->_energy;
        CloseAndReopen(d);
        EXPECT_FLOAT_EQ(Spent(before), expected[i]) << "closing " << i + 1;
        EXPECT_EQ(d->text->text, shownAfter[i]) << "closing " << i + 1;
    }
    EXPECT_EQ(doors, 5);
}

TEST_F(PathBlockerTest, ThePriceTurnsRedWhileTheBankCannotPayIt) {
    PathBlocker* d = MakeDoor({50}, 1);
    const engine::Color red(1, 0, 0, 1), white(1, 1, 1, 1);
    // The colour follows the amount passed in, not the bank, which still holds 1000. A sum equal
    // to the price counts as enough, so 49 is red and 50 is white.
    d->OnEnergyUpdate(49);
    EXPECT_EQ(d->text->color, red);
    EXPECT_EQ(d->energyIcon->color, red);
    d->OnEnergyUpdate(50);
    EXPECT_EQ(d->text->color, white);
    EXPECT_EQ(d->energyIcon->color, white);
}

TEST_F(PathBlockerTest, TheDoorStaysClosedForItsTimeWithACountdown) {
    PathBlocker* d = MakeDoor({10}, 7.5f);
    GameStart();
    // Starting the game may already have sent checks, so the test counts from here.
    const int checksBefore = checks;
    std::vector<std::string> shown;
    d->OnButtonClick();
    EXPECT_TRUE(Node("A2")->IsBusy) << "the node is closed at the tap";
    Step(1);
    // The door message has arrived one frame after the tap, so it belongs to the start of a
    // closing and not to the reopening.
    EXPECT_EQ(doors, 1);
    EXPECT_EQ(checks, checksBefore + 1);
    EXPECT_TRUE(d->timeBar->activeSelf());
    EXPECT_FALSE(d->sprites->activeSelf());
    float t = 0;
    while (!d->tweenComplite && t < 20) {
        // Keeps a text only when it differs from the last one, which turns hundreds of frames into
        // the list of values shown. Eight values of one second each make the 8 s closed, though
        // the time set is 7.5.
        if (shown.empty() || shown.back() != d->timeText->text) shown.push_back(d->timeText->text);
        Step(1);
        t += kFrame;
    }
    const std::vector<std::string> countdown = {"7.5", "6.5", "5.5", "4.5", "3.5", "2.5", "1.5", "0.5"};
    EXPECT_EQ(shown, countdown);
    EXPECT_NEAR(t, 8.5f, 0.1f) << "8 s closed, then 0.5 s sinking";
    EXPECT_FALSE(Node("A2")->IsBusy);
    EXPECT_FALSE(d->obstacle->activeSelf());
    EXPECT_TRUE(d->sprites->activeSelf());
    EXPECT_EQ(checks, checksBefore + 2) << "a check at the closing and one at the reopening";
}

TEST_F(PathBlockerTest, TheBarTurnsRedForTheLastTenSeconds) {
    PathBlocker* d = MakeDoor({10}, 12);
    GameStart();
    d->OnButtonClick();
    // Half a second in, about 11.5 of the 12 seconds remain and the bar is still white; two
    // seconds later about 9.5 remain, past the mark of ten.
    StepSeconds(0.5f);
    EXPECT_EQ(d->sprite->color, engine::Color(1, 1, 1, 1));
    StepSeconds(2.0f);
    EXPECT_EQ(d->sprite->color, engine::Color(1, 0, 0, 1));
}

TEST_F(PathBlockerTest, RefusedTapsChangeNothing) {
    PathBlocker* d = MakeDoor({50, 75}, 5);
    GameStart();
    // One below the first price, the closest amount that must still be refused.
    bank->_energy = 49;
    d->OnButtonClick();
    Step(2);
    EXPECT_FLOAT_EQ(bank->_energy, 49);
    EXPECT_FALSE(Node("A2")->IsBusy);
    EXPECT_EQ(doors, 0);

    bank->_energy = 1000;
    d->OnButtonClick();
    Step(2);
    d->OnButtonClick(); // during the closing, though the bank covers the next price
    StepSeconds(1.0f);
    // 1000 - 50: the earlier refusal did not use up the first price, and the tap during the
    // closing did not take the 75 as well.
    EXPECT_FLOAT_EQ(bank->_energy, 950);
    EXPECT_EQ(doors, 1);
}

// A tower on the lower route leaves the door's route the only way: no button, no closing.
TEST_F(PathBlockerTest, TheButtonHidesWhileClosingWouldCutTheWay) {
    PathBlocker* d = MakeDoor({50}, 2);
    GameStart();
    ASSERT_TRUE(d->sprites->activeSelf());
    // No frame is stepped before the next check, so the button has to react within this call.
    Spot("SpotB")->SetObstacle(true, true);
    EXPECT_FALSE(d->sprites->activeSelf());
    // Called directly, the click gets past the hidden button, so the door itself has to refuse it.
    // The bank could pay, which leaves the blocked way as the reason.
    d->OnButtonClick();
    Step(2);
    EXPECT_FLOAT_EQ(bank->_energy, 1000);
    EXPECT_FALSE(Node("A2")->IsBusy);
    Spot("SpotB")->SetObstacle(false, true);
    EXPECT_TRUE(d->sprites->activeSelf());

    d->OnButtonClick();
    Step(2);
    d->OnBlockBlocker(true);
    d->OnBlockBlocker(false); // allowed again during the closing
    EXPECT_FALSE(d->sprites->activeSelf()) << "it comes back at the reopening";
    // Three seconds outlast the 2 s closing and the half second of sinking.
    StepSeconds(3.0f);
    EXPECT_TRUE(d->sprites->activeSelf());
}

// The check at the battle's start may come before the door's first frame.
TEST_F(PathBlockerTest, ADoorRatedBeforeItsFirstFrameShowsNoButton) {
    Spot("SpotB")->SetObstacle(true, false);
    GameStart();
    ASSERT_EQ(Spot("Bridge")->myState, DropAreaViewState::UNAVALEBLE);
    // The drop area was rated before this door existed, so the door cannot have heard of it by a
    // call and has to take up the state by its first frame.
    PathBlocker* d = MakeDoor({50}, 2);
    EXPECT_FALSE(d->sprites->activeSelf());
    EXPECT_FALSE(d->showSprites);
}

} // namespace
