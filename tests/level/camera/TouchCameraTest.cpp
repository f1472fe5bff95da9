// The battle camera on a small level: a ground of 60 x 40 on the ground layer
// over a larger slab on another layer, a camera 20 above it looking straight
// down. Drags are made with the mouse, which the input layer also reports as the
// first touch, so every drag here is seen by both passes.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/input/InputSystem.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "level/TouchCamera.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kEps = 1e-4f;

class TouchCameraTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelCamera"));
        engine::GameObject* go = engine::GameObject::Find("Main Camera");
        ASSERT_NE(go, nullptr);
        cam = go->GetComponent<engine::Camera>();
        tc = go->GetComponent<TouchCamera>();
        ASSERT_TRUE(cam && tc);
        ASSERT_EQ(tc->camera1.get(), cam);
    }

    // Sets the projection and screen, then runs the first frame (the limits).
    void Begin(bool orthographic, int width = 1280, int height = 720) {
        cam->orthographic = orthographic;
        engine::Screen::SetResolution(width, height);
        Step(1);
    }
    engine::InputSystem& In() { return engine.System<engine::InputSystem>(); }
    void Press(Vector2 p) {
        In().QueueMouseButton(0, true, p);
        Step(1);
    }
    void MoveTo(Vector2 p) {
        In().QueueMouseMove(p);
        Step(1);
    }
    void Release(Vector2 p) {
        In().QueueMouseButton(0, false, p);
        Step(1);
    }
    Vector3 Pos() const { return cam->transform()->position(); }
    bool Dragging() const { return !(tc->lastPosition == Vector3::zero()); }
    // World length of one pixel of the 1280 x 720 screen at orthographic size 5.
    static float P2W() { return 10.0f / 720.0f; }

    engine::Camera* cam = nullptr;
    TouchCamera* tc = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TouchCameraTest, LimitsOnTheFirstFrame) {
    struct Case {
        bool ortho;
        int width, height;
        float left, right, top, bot;
    };
    const float halfH = 20.0f * std::tan(30.0f * engine::Mathf::Deg2Rad); // perspective footprint
    const float halfW = halfH * 1280.0f / 720.0f;
    const float odd = 10.0f / 721.0f; // pixel size of a 1081 x 721 screen
    const Case cases[] = {
        {true, 1280, 720, -30 + P2W() * 640, 30 - P2W() * 640, 20 - P2W() * 360, -20 + P2W() * 360},
        // Odd sizes are halved in integers: 540 and 360, not 540.5 and 360.5.
        {true, 1081, 721, -30 + odd * 540, 30 - odd * 540, 20 - odd * 360, -20 + odd * 360},
        {false, 1280, 720, -30 + halfW, 30 - halfW, 20 - halfH, -20 + halfH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ortho ? "orthographic " : "perspective ") << c.width << "x" << c.height);
        TearDown();
        SetUp();
        Begin(c.ortho, c.width, c.height);
        EXPECT_NEAR(tc->aLeftPoint, c.left, 1e-3f);
        EXPECT_NEAR(tc->aRightPoint, c.right, 1e-3f);
        EXPECT_NEAR(tc->aTopPoint, c.top, 1e-3f);
        EXPECT_NEAR(tc->aBotPoint, c.bot, 1e-3f);
        if (c.ortho) {
            EXPECT_NEAR(tc->pixelToWorld, 10.0f / static_cast<float>(c.height), 1e-6f);
        }
    }
}

TEST_F(TouchCameraTest, LimitsAreNotRecomputedAfterTheFirstFrame) {
    Begin(true);
    const float left = tc->aLeftPoint;
    engine::Screen::SetResolution(640, 480);
    cam->transform()->SetPosition({0, 40, 0});
    Step(5);
    EXPECT_FLOAT_EQ(tc->aLeftPoint, left);
}

TEST_F(TouchCameraTest, WithoutInputTheCameraNeverMoves) {
    for (bool ortho : {true, false}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        TearDown();
        SetUp();
        Begin(ortho);
        const Vector3 start = Pos();
        MoveTo({300, 200}); // the pointer moves, no button
        Step(30);
        ExpectNear(Pos(), start);
        EXPECT_FALSE(Dragging());
    }
}

TEST_F(TouchCameraTest, OrthographicDragMovesByExactlyTheDragFromTheSecondFrame) {
    Begin(true);
    Press({640, 360});
    ExpectNear(Pos(), {0, 20, 0});
    ExpectNear(tc->lastPosition, {640, 360, 0});

    MoveTo({740, 330});
    // Seen as a moved touch and as the held mouse in one frame: moved once, not twice.
    ExpectNear(Pos(), {-100 * P2W(), 20, 30 * P2W()});
    // The mouse pass found the anchor already at the touch.
    ExpectNear(tc->delta, Vector3::zero());

    Release({740, 330});
    EXPECT_FALSE(Dragging());
    const Vector3 afterFirst = Pos();

    // A new drag elsewhere starts where it starts: no jump.
    Press({200, 100});
    ExpectNear(Pos(), afterFirst);
    MoveTo({210, 100});
    ExpectNear(Pos(), afterFirst + Vector3(-10 * P2W(), 0, 0));
}

TEST_F(TouchCameraTest, PerspectiveDragKeepsTheGroundPointUnderTheFinger) {
    Begin(false);
    // Off-centre: the centre's ground point is the origin, which reads as no anchor.
    Press({500, 300});
    ExpectNear(Pos(), {0, 20, 0});
    const Vector3 anchor = tc->lastPosition;
    ASSERT_TRUE(Dragging());
    ExpectNear(anchor, tc->GetHitPoint({500, 300, 0}));
    for (Vector2 p : {Vector2(560, 340), Vector2(700, 420), Vector2(650, 250)}) {
        MoveTo(p);
        const Vector3 under = tc->GetHitPoint({p.x, p.y, 0});
        ExpectNear(under, anchor, 1e-3f);
        EXPECT_FLOAT_EQ(Pos().y, 20.0f) << "the height never changes";
    }
    EXPECT_GT(Pos().sqrMagnitude(), 1.0f);
}

TEST_F(TouchCameraTest, DragOffTheGroundEndsAtOnceAndRestartsWithoutAJump) {
    // Ground only from x -5 to 5; the slab around it is on another layer.
    engine::GameObject::Find("Ground")->GetComponent<engine::BoxCollider>()->size = {10, 1, 40};
    Begin(true);
    Press({640, 360});
    MoveTo({700, 360});
    const Vector3 before = Pos();
    ExpectNear(before, {-60 * P2W(), 20, 0});

    MoveTo({1200, 360}); // over the slab
    EXPECT_FALSE(Dragging());
    ExpectNear(Pos(), before);

    MoveTo({800, 360}); // still held, back over the ground: a new anchor only
    EXPECT_TRUE(Dragging());
    ExpectNear(Pos(), before);
    MoveTo({820, 360});
    ExpectNear(Pos(), before + Vector3(-20 * P2W(), 0, 0));
}

TEST_F(TouchCameraTest, ConstrainCameraKeepsThePositionInsideTheLimits) {
    struct Case {
        const char* what;
        float left, right, top, bot; // the area
        Vector3 asked, expected;
    };
    const float hw = P2W() * 640, hh = P2W() * 360;
    const Case cases[] = {
        {"inside", -30, 30, 20, -20, {3, 20, -4}, {3, 20, -4}},
        {"left and top", -30, 30, 20, -20, {-50, 20, 50}, {-30 + hw, 20, 20 - hh}},
        {"right and bottom", -30, 30, 20, -20, {50, 20, -50}, {30 - hw, 20, -20 + hh}},
        {"height kept", -30, 30, 20, -20, {0, 7, 0}, {0, 7, 0}},
        // Narrower and shorter than the view: x ends at the right limit, z at the bottom one.
        {"narrow area, far left", -5, 5, 3, -3, {-50, 20, 50}, {5 - hw, 20, -3 + hh}},
        {"narrow area, far right", -5, 5, 3, -3, {50, 20, -50}, {5 - hw, 20, -3 + hh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        tc->LeftPoint = c.left;
        tc->RightPoint = c.right;
        tc->TopPoint = c.top;
        tc->BotPoint = c.bot;
        Begin(true);
        tc->ConstrainCamera(c.asked);
        ExpectNear(Pos(), c.expected, 1e-3f);
    }
}

TEST_F(TouchCameraTest, DragStopsAtTheEdge) {
    Begin(true);
    Press({100, 360});
    MoveTo({1200, 360}); // 1100 px to the right: the camera wants to go 15.3 left, stops at the limit
    Release({1200, 360});
    Press({100, 360});
    MoveTo({1200, 360});
    EXPECT_NEAR(Pos().x, tc->aLeftPoint, kEps);
    EXPECT_FLOAT_EQ(Pos().y, 20.0f);
}

TEST_F(TouchCameraTest, WithoutACameraItLogsOnceAndDoesNothing) {
    auto* lone = Make("LoneCamera")->AddComponent<TouchCamera>();
    Begin(true);
    Press({300, 300});
    MoveTo({400, 300});
    Release({400, 300});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "camera1"), 1);
    EXPECT_EQ(lone->lastPosition, Vector3::zero());
}

TEST_F(TouchCameraTest, StartUpSwitchesTheAnimatorOff) {
    Begin(true);
    auto* animator = engine::GameObject::Find("Intro")->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator->enabled());
    tc->StartUp();
    EXPECT_FALSE(animator->enabled());
}

} // namespace
