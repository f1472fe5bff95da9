// The priority pass after the crowd's own steering: skipping agents that nothing around has
// moved must leave every agent exactly where working out every agent in every round does.
#include <cmath>
#include <cstring>
#include <vector>

#include "NavTestLevel.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavCrowd.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace navtest;

namespace {

class CrowdPriorityPassTest : public testing_support::EngineFixture {};

// Two packed columns facing each other on a slab, each agent bound for the far end, with
// priorities spread by `priorityStep`; one frame run so that every route is planned.
std::vector<NavMeshAgent*> CrossingStart(Engine& run, bool skipSettled, int count, int priorityStep) {
    Slab(-12, -4, 12, 4);
    NavMesh::System().Build();
    NavMesh::System().crowd().SetSkipSettled(skipSettled);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        const bool east = i % 2 == 0;
        const float x = (east ? -9.0f : 9.0f) + static_cast<float>(i / 8) * (east ? -0.9f : 0.9f);
        NavMeshAgent* a = Walker(Vector3(x, 0, -3.0f + static_cast<float>((i / 2) % 4) * 1.6f));
        a->speed = 3.0f;
        a->acceleration = 20.0f;
        a->radius = 0.45f;
        a->avoidancePriority = (i * priorityStep) % 100;
        agents.push_back(a);
    }
    run.Step(1.0f / 60.0f);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(Vector3(i % 2 == 0 ? 10.0f : -10.0f, 0, 0));
    return agents;
}

// Two packed columns crossing head on, with mixed priorities; every transform, frame by frame.
std::vector<Vector3> CrossingColumns(bool skipSettled) {
    Engine run;
    std::vector<NavMeshAgent*> agents = CrossingStart(run, skipSettled, 40, 37);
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

// Agents leave the crowd and join it (disabled, enabled, destroyed, added) while columns cross,
// so crowd indices are freed and taken again; the settled-skipping pass, with its list of indices
// in use and its side-by-side places, moves everyone bit for bit as the reference does.
std::vector<Vector3> ComingAndGoing(bool skipSettled) {
    Engine run;
    std::vector<NavMeshAgent*> agents = CrossingStart(run, skipSettled, 36, 53);
    std::vector<Vector3> at;
    for (int frame = 0; frame < 200; ++frame) {
        if (frame % 25 == 10) agents[static_cast<size_t>(frame % 7)]->SetEnabled(false);
        if (frame % 25 == 20) {
            NavMeshAgent* back = agents[static_cast<size_t>((frame - 10) % 7)];
            back->SetEnabled(true);
            back->SetDestination(Vector3(0, 0, 3));
        }
        if (frame == 60) {
            DestroyImmediate(agents[20]->gameObject());
            agents[20] = nullptr;
        }
        if (frame == 90) {
            agents[20] = Walker(Vector3(0, 0, -2));
            agents[20]->radius = 0.45f;
            agents[20]->SetDestination(Vector3(8, 0, 2));
        }
        run.Step(1.0f / 60.0f);
        for (NavMeshAgent* a : agents) at.push_back(a ? a->transform()->position() : Vector3());
    }
    return at;
}

TEST_F(CrowdPriorityPassTest, AgentsLeavingAndJoiningMoveEveryAgentExactlyAsTheReference) {
    const std::vector<Vector3> reference = ComingAndGoing(false);
    const std::vector<Vector3> skipped = ComingAndGoing(true);
    ASSERT_EQ(reference.size(), skipped.size());
    int pushed = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i / 36 << ", agent " << i % 36);
        ASSERT_EQ(std::memcmp(&reference[i], &skipped[i], sizeof(Vector3)), 0)
            << reference[i].x << ", " << reference[i].z << " against " << skipped[i].x << ", " << skipped[i].z;
        pushed += i >= 36 && std::fabs(reference[i].z - reference[i - 36].z) > 1e-3f ? 1 : 0;
    }
    EXPECT_GT(pushed, 100) << "the columns met and pushed one another aside";
}

} // namespace
