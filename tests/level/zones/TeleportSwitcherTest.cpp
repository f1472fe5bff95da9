// The path switch: exactly one teleport open at a time, moving on at a fixed
// interval of game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/nav/OffMeshLink.h"
#include "level/TeleportSwitcher.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class TeleportSwitcherTest : public testing_support::EngineFixture {
protected:
    // Made inactive, filled, then activated: the scene loader's order.
    TeleportSwitcher* MakeSwitcher(int links, float interval) {
        auto* go = Make("Switcher");
        // Kept inactive until the list and the interval are set, so that the switcher starts with
        // both in place.
        go->SetActive(false);
        auto* sw = go->AddComponent<TeleportSwitcher>();
        for (int i = 0; i < links; ++i) {
            auto* link = Make("Teleport" + std::to_string(i))->AddComponent<engine::OffMeshLink>();
            link->startPoint = {static_cast<float>(i), 0, 0};
            link->endPoint = {static_cast<float>(i), 0, 5};
            // The list grows over several calls: a second switcher's links follow those of the
            // first, and Open() shows them all in one string.
            this->links.push_back(link);
            sw->teleports.emplace_back(link);
        }
        sw->timeBetweenSwitch = interval;
        go->SetActive(true);
        return sw;
    }
    // One character per link in order of creation, '1' for an open one: "010" means the second of
    // three.
    std::string Open() const {
        std::string s;
        for (auto* l : links) s += l->activated() ? '1' : '0';
        return s;
    }
    std::vector<engine::OffMeshLink*> links;
};

TEST_F(TeleportSwitcherTest, OpensTheLinksInTurnOneAtATimeStartingWithTheSecond) {
    MakeSwitcher(3, 5);
    struct At {
        float time;
        const char* open;
    };
    // Samples lie 0.1 s on either side of each switch. The open index is (whole intervals passed +
    // 1) modulo 3: at 10.1 s two have passed, 3 modulo 3 is 0, hence "100".
    const At timeline[] = {{0.1f, "010"}, {4.9f, "010"}, {5.1f, "001"}, {9.9f, "001"},
                           {10.1f, "100"}, {14.9f, "100"}, {15.1f, "010"}};
    float now = 0;
    for (const At& at : timeline) {
        // StepSeconds takes a span, not a point in time, so the time already played is subtracted:
        // 4.9 follows 0.1 with 4.8 s.
        StepSeconds(at.time - now, 0.05f);
        now = at.time;
        EXPECT_EQ(Open(), at.open) << "at " << at.time << " s";
    }
}

TEST_F(TeleportSwitcherTest, ASingleLinkStaysOpenAndAPauseHoldsTheSwitch) {
    MakeSwitcher(1, 2);
    StepSeconds(0.1f);
    EXPECT_EQ(Open(), "1");
    // Now 2.6 s in, past the switch at 2 s. The next link after a single one is that link itself,
    // so it has to be open again.
    StepSeconds(2.5f);
    EXPECT_EQ(Open(), "1");

    auto* sw2 = MakeSwitcher(2, 1);
    (void)sw2;
    StepSeconds(0.1f);
    // The first digit is still the single link; "01" is the new pair, which starts with its second
    // link.
    EXPECT_EQ(Open(), "101");
    engine::Time::SetTimeScale(0);
    // Without the pause the pair would switch at 1, 2 and 3 s and end as "10", so an unchanged
    // string shows that the switcher follows scaled time.
    StepSeconds(3);
    EXPECT_EQ(Open(), "101");
}

TEST_F(TeleportSwitcherTest, AnEmptyListIsLoggedAndLeavesTheSwitcherIdle) {
    MakeSwitcher(0, 1);
    StepSeconds(0.5f);
    // Exactly one error after half a second of frames: the empty list is not logged again on each
    // step.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "teleports is empty"), 1);
}

} // namespace
