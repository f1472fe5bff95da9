// The coal counter: the setter's clamp-and-announce rules as a table, gifts by side,
// the game start and the growth over game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CoalFactory.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Listens to the coal announcements and keeps each as text "side:coal". The listener is removed in
// TearDown with the same object and method, or the messenger would keep calling a fixture that no
// longer exists.
class CoalFactoryTest : public testing_support::EngineFixture {
protected:
    std::vector<std::string> updates;

    void SetUp() override { Messenger<int, float>::AddListener(GameEvents::CoalFactoryUpdated, {this, &CoalFactoryTest::OnUpdated}); }
    void TearDown() override {
        Messenger<int, float>::RemoveListener(GameEvents::CoalFactoryUpdated, {this, &CoalFactoryTest::OnUpdated});
    }
    void OnUpdated(int side, float coal) { updates.push_back(std::to_string(side) + ":" + std::to_string(coal)); }
    // Formats the expected text as OnUpdated does, so both sides agree on the digits: side 2 with
    // coal 10 gives "2:10.000000".
    static std::string Update(int side, float coal) { return std::to_string(side) + ":" + std::to_string(coal); }
};

// An announcement needs a new whole part and a value that is not negative, judged after clamping.
// From 5, 5.9 stays silent and 12 becomes 10 and is announced.
TEST_F(CoalFactoryTest, SetterRulesTable) {
    struct Case {
        const char* name;
        int start;
        float set;
        float stored;
        bool announced;
    };
    const std::vector<Case> cases = {
        {"a new whole part is announced", 5, 7.5f, 7.5f, true},
        {"the same whole part is not", 5, 5.9f, 5.9f, false},
        {"above the maximum: clamped, then announced", 5, 12, 10, true},
        {"within the top whole part: clamped silently", 10, 10.5f, 10, false},
        {"negative values are stored but not announced", 5, -2, -2, false},
        {"a fraction below zero changes the whole part, unannounced", 0, -0.5f, -0.5f, false},
        {"down to zero is announced", 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoalFactory factory(c.start, 1, 10, 4);
        // The constructor may already have announced the starting coal; only the call below
        // counts.
        updates.clear();
        factory.SetCoal(c.set);
        EXPECT_FLOAT_EQ(factory.Coal(), c.stored);
        EXPECT_EQ(updates, c.announced ? std::vector<std::string>{Update(4, c.stored)} : std::vector<std::string>{});
    }
}

TEST_F(CoalFactoryTest, StartingCoalGoesThroughTheSetter) {
    CoalFactory none(0, 1, 10, 1);
    EXPECT_TRUE(updates.empty()); // the whole part stays 0
    CoalFactory over(15, 1, 10, 2);
    EXPECT_EQ(over.Coal(), 10);
    EXPECT_EQ(updates, (std::vector<std::string>{Update(2, 10)}));
}

// Growth is 0, so the coal moves by gifts alone: the one for side 3 is ignored, the one for side 2
// makes 1 + 4 = 5.
TEST_F(CoalFactoryTest, GiftsCountOnlyForTheirSide) {
    CoalFactory factory(1, 0, 10, 2);
    Messenger<int, float>::Broadcast(GameEvents::AddCoal, 3, 4.0f);
    EXPECT_EQ(factory.Coal(), 1);
    Messenger<int, float>::Broadcast(GameEvents::AddCoal, 2, 4.0f);
    EXPECT_EQ(factory.Coal(), 5);
}

TEST_F(CoalFactoryTest, GrowsByGameTimeSinceTheLastUpdate) {
    CoalFactory factory(0, 2, 100, 1);
    // Three seconds pass before the start and must not count. After it, ten steps of 0.1 at rate 2
    // give 2.
    Step(30, 0.1f);
    Messenger<>::Broadcast(GameEvents::GameStart);
    // The start announces the coal even though it is still 0.
    EXPECT_EQ(updates, (std::vector<std::string>{Update(1, 0)}));
    Step(10, 0.1f);
    factory.UpdateValues();
    EXPECT_NEAR(factory.Coal(), 2.0f, 1e-3f);
    factory.UpdateValues(); // nothing more without time passing
    EXPECT_NEAR(factory.Coal(), 2.0f, 1e-3f);
}

TEST_F(CoalFactoryTest, AFinishedFactoryHearsNothing) {
    { CoalFactory gone(0, 0, 10, 1); }
    // With the factory gone there may be no listener left, and this mode permits a broadcast
    // without one.
    constexpr MessengerMode quiet = MessengerMode::DONT_REQUIRE_LISTENER;
    Messenger<int, float>::Broadcast(GameEvents::AddCoal, 1, 5.0f, quiet);
    Messenger<>::Broadcast(GameEvents::GameStart, quiet);
    EXPECT_TRUE(updates.empty());
}

} // namespace
