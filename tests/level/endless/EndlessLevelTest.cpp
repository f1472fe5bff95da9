// The endless test level played headless: the waves outgrow the towers level by
// level until the souls run out, and the battle ends in a defeat.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "level/InfinitySpawnManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// Records wave numbers and kept souls from two events while a loaded scene is stepped one frame at
// a time. Both listeners are added before the scene loads, so nothing broadcast during loading is
// missed. TearDown passes the same handler members back, because they capture this fixture.
class EndlessLevelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, startHandler);
        Messenger<int, int>::AddListener(GameEvents::EndGameEvent, endHandler);
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelEndless"));
    }
    void TearDown() override {
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, startHandler);
        Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, endHandler);
    }
    std::vector<int> starts;
    std::vector<int> kept;
    Messenger<int, bool>::Handler startHandler{engine::DelegateKey{this, "start"},
                                               [this](int n, bool) { starts.push_back(n); }};
    Messenger<int, int>::Handler endHandler{engine::DelegateKey{this, "end"}, [this](int, int k) { kept.push_back(k); }};
};

TEST_F(EndlessLevelTest, PlaysUntilTheSoulsRunOut) {
    auto* driver = engine::GameObject::Find("Waves")->GetComponent<InfinitySpawnManager>();
    ASSERT_NE(driver, nullptr);
    // The loop stops at the first end event or after 18000 steps, so a battle that does not end
    // fails the next check instead of hanging.
    for (int i = 0; i < 60 * 300 && kept.empty(); ++i) Step(1);
    ASSERT_EQ(kept.size(), 1u) << "the battle ended";
    EXPECT_EQ(kept[0], 0) << "an endless battle ends only in a defeat";
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], static_cast<int>(i) + 1);
    // Wave numbers start at 1 and levels at 0, so a third wave start means dopIndex has reached 2.
    EXPECT_GE(driver->dopIndex, 2) << "the list wrapped and the level went on growing";
}

} // namespace
