/*
 * Checks the small helpers that show or move things in the world: a health bar, a charge text, a
 * label that keeps its rotation and an object that follows a goal. The bar and the text are driven
 * by direct calls and read back at once. The label and the follower work per frame, so their tests
 * move an object, step the engine and then compare positions. The label depends on a shared camera
 * pointer, and the follower on a broadcast game start.
 */
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "visuals/HPBarController.h"
#include "visuals/WorldLabels.h"

using namespace game;
using engine::Quaternion;
using engine::Vector3;

namespace {

class WorldLabels : public testing_support::EngineFixture {
protected:
    // The camera pointer is static and outlives a test, so it is cleared here; otherwise the next
    // test would start with a pointer to a camera that belonged to this one.
    ~WorldLabels() override { MaintainRotation::cameraObj = nullptr; }
};

TEST_F(WorldLabels, BarWidthFollowsTheValueNeverBelowZero) {
    auto* bar = Make("Bar")->AddComponent<HPBarController>();
    auto* sprite = Make("Fg", bar->transform())->AddComponent<engine::SpriteRenderer>();
    bar->foreground = sprite;
    struct Case { float value; float width; float readBack; };
    // The width is 110 times the value: 0.5 gives 55. Negative values are cut to 0, but there is
    // no upper limit, so 1.5 gives 165. One bar serves all the cases, so the last one also shows
    // it shrinking from 165 back to 0.
    const Case cases[] = {{0.5f, 55, 0.5f}, {-0.2f, 0, 0}, {1, 110, 1}, {1.5f, 165, 1.5f}, {0, 0, 0}};
    for (const Case& c : cases) {
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(sprite->size.x, c.width) << c.value;
        EXPECT_FLOAT_EQ(sprite->size.y, 10) << c.value;
        EXPECT_FLOAT_EQ(bar->Value(), c.readBack) << c.value;
    }
}

TEST_F(WorldLabels, ChargeTextIsTheTruncatedPercentage) {
    auto* charge = Make("Charge")->AddComponent<ChargeVisual>();
    charge->text = charge->gameObject()->AddComponent<engine::TextMesh>();
    // 99.99 must read 99% and not 100%, which rounding would give.
    const std::pair<float, const char*> cases[] = {{99.99f, "99%"}, {0, "0%"}, {37.9f, "37%"}, {100, "100%"}};
    for (const auto& [value, shown] : cases) {
        charge->SetText(value);
        EXPECT_EQ(charge->text->text, shown);
    }
}

TEST_F(WorldLabels, LabelsTurnLikeTheCameraAndKeepTheirOffsetAfterAllFrameWork) {
    engine::GameObject* camera = Make("Camera");
    camera->transform().SetRotation(Quaternion::Euler(40, -30, 0));
    engine::GameObject* unit = Make("Unit");
    engine::GameObject* label = Make("Label", &unit->transform());
    label->transform().SetLocalPosition(Vector3(0, 1, 0));
    auto* keep = label->AddComponent<MaintainRotation>();
    // This is added to the camera's Euler angles: (40, 330, 0) plus (0, 180, 0) is a yaw of 510,
    // the same as 150.
    keep->MRotation = Vector3(0, 180, 0);
    keep->MOffset = Vector3(0, 3, 0);

    // Before the camera is known the label is left alone.
    Step(1);
    EXPECT_EQ(label->transform().localPosition(), Vector3(0, 1, 0));

    MaintainRotation::cameraObj = &camera->transform();
    for (int i = 0; i < 3; ++i) {
        // The unit stands at (0, 0, 0), (2, 0, -1) and (4, 0, -2) in turn, with yaws of 0, 70 and
        // 140 degrees.
        unit->transform().SetPosition(Vector3(2.0f * i, 0, -1.0f * i));
        unit->transform().SetRotation(Quaternion::Euler(0, 70.0f * i, 0)); // the unit turns; the label does not
        Step(1);
        // The offset of 3 has replaced the local height of 1 that the label was created with.
        EXPECT_EQ(label->transform().position(), unit->transform().position() + Vector3(0, 3, 0));
        const Quaternion goal = Quaternion::Euler(Vector3(40, 330, 0) + keep->MRotation);
        EXPECT_LT(Quaternion::Angle(label->transform().rotation(), goal), 0.01f);
        // Turned by 180 degrees about the vertical: it looks back along the camera's view.
        const Vector3 camForward = camera->transform().forward();
        // A half turn in yaw flips x and z but keeps the pitch, so y stays equal.
        const Vector3 labelForward = label->transform().forward();
        EXPECT_NEAR(labelForward.y, camForward.y, 1e-4f);
        EXPECT_NEAR(labelForward.x, -camForward.x, 1e-4f);
        EXPECT_NEAR(labelForward.z, -camForward.z, 1e-4f);
    }
}

TEST_F(WorldLabels, FollowerWaitsForTheGameStartAndNeverCarves) {
    engine::GameObject* goal = Make("Goal");
    engine::GameObject* target = Make("Target");
    target->AddComponent<engine::NavMeshObstacle>();
    // Goal and Target are assigned before the batch ends, so the follower has both by its first
    // frame.
    engine.world().BeginBatch();
    auto* follow = Make("Follow")->AddComponent<MoveObjectScript>();
    follow->Goal = &goal->transform();
    follow->Target = &target->transform();
    engine.world().EndBatch();
    Step(1);
    // The follower has removed the obstacle from its target within the first frame, before the
    // game starts.
    EXPECT_EQ(target->GetComponent<engine::NavMeshObstacle>(), nullptr);

    goal->transform().SetPosition(Vector3(4, 0, 1));
    // The goal has moved, but without the game start the target must stay at the origin.
    Step(2);
    EXPECT_EQ(target->transform().position(), Vector3::zero());

    Messenger<>::Broadcast(GameEvents::GAME_STAR, MessengerMode::DONT_REQUIRE_LISTENER);
    EXPECT_TRUE(follow->isStart);
    Step(1);
    EXPECT_EQ(target->transform().position(), Vector3(4, 0, 1));
    // A second move shows that the target is updated continuously and not just once at the start.
    goal->transform().SetPosition(Vector3(-2, 1, 0));
    Step(1);
    EXPECT_EQ(target->transform().position(), Vector3(-2, 1, 0));

    engine::Destroy(follow->gameObject());
    // The step lets the destruction finish before the broadcast; a subscription left behind would
    // now be called on a dead object.
    Step(1);
    Messenger<>::Broadcast(GameEvents::GAME_STAR, MessengerMode::DONT_REQUIRE_LISTENER); // no listener left to call
}

} // namespace
