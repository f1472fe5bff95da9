// The bridge test level played headless: the door bridge follows its schedule
// (closed, open, closed), the platform sinks and frees its build spot, and the
// battle reaches its end.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "level/BridgePathBlocker.h"
#include "level/DropArea.h"
#include "level/PathPoint.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// Plays a loaded scene frame by frame and records, once per wave, whether the door bridge is
// closed or open. The two messenger handlers write the wave number and the end flag, which the
// test's loop reads after each frame. The listeners go in before the scene loads, so a message
// sent from the load onwards reaches them, and come out again in TearDown.
class BridgeLevelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, startHandler);
        Messenger<int, int>::AddListener(GameEvents::EndGameEvent, endHandler);
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelBridge"));
    }
    void TearDown() override {
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, startHandler);
        Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, endHandler);
    }
    int wave = 0;
    bool ended = false;
    Messenger<int, bool>::Handler startHandler{engine::DelegateKey{this, "start"}, [this](int n, bool) { wave = n; }};
    Messenger<int, int>::Handler endHandler{engine::DelegateKey{this, "end"}, [this](int, int) { ended = true; }};
};

TEST_F(BridgeLevelTest, TheBridgeFollowsItsScheduleThroughTheBattle) {
    auto* bridge = engine::GameObject::Find("DoorBridge")->GetComponent<BridgePathBlocker>();
    PathPoint* up = engine::GameObject::Find("MainPathPoint/Up")->GetComponent<PathPoint>();
    DropArea* plat = engine::GameObject::Find("DropAreas/SpotPlat")->GetComponent<DropArea>();
    ASSERT_TRUE(bridge && up && plat);
    Step(3);
    EXPECT_TRUE(up->IsBusy) << "closed from the start";
    EXPECT_FALSE(plat->Availiable()) << "the platform stands on its spot";
    std::string seen; // the bridge two seconds into each wave: C closed, O open
    int noted = 0;
    float since = 0;
    // The cap of 12000 frames makes a battle that does not end fail on the check of ended instead
    // of looping forever.
    for (int i = 0; i < 60 * 200 && !ended; ++i) {
        Step(1);
        // A new wave starts the clock at one frame, later frames add to it, and it rests at 0 once
        // noted has caught up. Wave 0 equals noted at the start, so nothing is sampled before the
        // first wave.
        since = wave != noted && since == 0 ? kFrame : since > 0 ? since + kFrame : 0;
        if (since >= 2) {
            // A flag that disagrees with its node gives '?', which fails the string comparison.
            seen += bridge->isBlock && up->IsBusy ? 'C' : !bridge->isBlock && !up->IsBusy ? 'O' : '?';
            noted = wave;
            since = 0;
        }
    }
    EXPECT_TRUE(ended) << "the battle reached its end";
    EXPECT_EQ(seen, "COC");
    EXPECT_TRUE(plat->Availiable()) << "the platform sank at wave 2";
}

} // namespace
