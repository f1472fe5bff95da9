// Reading an agent's route back from the crowd: the corners stay valid however the
// caller holds them, frame after frame.
#include <cmath>

#include "NavTestLevel.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace engine;
using namespace navtest;

namespace {

class CrowdReadBackTest : public testing_support::EngineFixture {};

TEST_F(CrowdReadBackTest, APartialRouteReadBackKeepsItsCornersFrameAfterFrame) {
    ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelFly"));
    // A walker short of the flying-only gap (x from -2 to 2): its route ends at the near bank.
    NavMeshAgent* walker = Walker(Vector3(-10, 0, 0));
    walker->areaMask = NavArea::GroundMask;
    walker->speed = 6;
    ASSERT_TRUE(walker->SetDestination(Vector3(10, 0, 0)));
    for (int frame = 0; frame < 90; ++frame) {
        SCOPED_TRACE(frame);
        Step();
        ASSERT_EQ(walker->pathStatus(), NavMeshPathStatus::PathPartial);
        // Held the two ways callers hold them: bound to a name, and walked by a range loop.
        const auto& corners = walker->path().corners();
        ASSERT_GE(corners.size(), 2u);
        EXPECT_NEAR(corners.front().x, walker->transform()->position().x, 0.05f);
        EXPECT_NEAR(corners.back().x, -2.0f, 0.05f);
        for (const Vector3& c : walker->path().corners()) {
            ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.z));
            EXPECT_GE(c.x, walker->transform()->position().x - 0.05f);
            EXPECT_LE(c.x, -2.0f + 0.05f);
            EXPECT_NEAR(c.z, 0.0f, 0.05f);
        }
    }
}

} // namespace
