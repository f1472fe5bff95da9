// The priority pass after the crowd's own steering: skipping agents that nothing around has
// moved must leave every agent exactly where working out every agent in every round does.
#include <vector>

#include "NavTestLevel.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

class CrowdPriorityPassTest : public testing_support::EngineFixture {};

// Two packed columns crossing head on, with mixed priorities; every transform, frame by frame.
std::vector<Vector3> CrossingColumns(bool skipSettled) {
    Engine run;
    Slab(-12, -4, 12, 4);
    NavMesh::System().Build();
    NavMesh::System().crowd().SetSkipSettled(skipSettled);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        const bool east = i % 2 == 0;
        const float x = (east ? -9.0f : 9.0f) + static_cast<float>(i / 8) * (east ? -0.9f : 0.9f);
        NavMeshAgent* a = Walker(Vector3(x, 0, -3.0f + static_cast<float>((i / 2) % 4) * 1.6f));
        a->speed = 3.0f;
        a->acceleration = 20.0f;
        a->radius = 0.45f;
        a->avoidancePriority = (i * 37) % 100;
        agents.push_back(a);
    }
    run.Step(1.0f / 60.0f);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(Vector3(i % 2 == 0 ? 10.0f : -10.0f, 0, 0));
    std::vector<Vector3> at;
    for (int frame = 0; frame < 240; ++frame) {
        run.Step(1.0f / 60.0f);
        for (NavMeshAgent* a : agents) at.push_back(a->transform()->position());
    }
    return at;
}

TEST_F(CrowdPriorityPassTest, SkippingSettledAgentsMovesEveryAgentExactlyAsWorkingOutEveryOne) {
    const std::vector<Vector3> reference = CrossingColumns(false);
    const std::vector<Vector3> skipped = CrossingColumns(true);
    ASSERT_EQ(reference.size(), skipped.size());
    // The columns met: the leaders are past the middle.
    EXPECT_GT(reference[reference.size() - 40].x, 1.0f);
    EXPECT_LT(reference[reference.size() - 39].x, -1.0f);
    for (size_t i = 0; i < reference.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i / 40 << ", agent " << i % 40);
        ASSERT_EQ(reference[i].x, skipped[i].x);
        ASSERT_EQ(reference[i].y, skipped[i].y);
        ASSERT_EQ(reference[i].z, skipped[i].z);
    }
}

} // namespace
