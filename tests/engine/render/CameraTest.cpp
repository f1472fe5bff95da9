/*
 * Checks the camera's conversions between screen and world, its rays, and the choice of the main
 * camera. `MakeCamera` gives a camera with a fixed pose, and the tests compare its results with
 * positions built from the transform's own axes. Screen points are in pixels, with z as the
 * distance ahead of the camera, so the tests that rely on pixel numbers set the resolution first.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public testing_support::EngineFixture {
protected:
    // Moved off the origin and turned on two axes, so a conversion that skips part of the
    // transform shows up. Both the orthographic size and the field of view are set, which lets a
    // test switch projection later.
    Camera* MakeCamera(bool orthographic) {
        GameObject* go = Make("Camera");
        go->transform().SetPosition({10, 20, -5});
        go->transform().SetRotation(Quaternion::Euler(50, 30, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = orthographic;
        cam->orthographicSize = 12.0f;
        cam->fieldOfView = 45.0f;
        return cam;
    }
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Screen::SetResolution(800, 600);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(ortho);
        const Vector3 screens[] = {{400, 300, 10}, {0, 0, 5}, {800, 600, 50}, {123, 456, 0.5f}};
        for (const Vector3& s : screens) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            Vector3 back = cam->WorldToScreenPoint(world);
            // The slack for x and y is in pixels, while that for z is in world units and tighter.
            EXPECT_NEAR(back.x, s.x, 1e-2f);
            EXPECT_NEAR(back.y, s.y, 1e-2f);
            EXPECT_NEAR(back.z, s.z, 1e-3f);
        }
        // The screen centre lies straight ahead.
        const Transform& t = *cam->transform();
        Vector3 ahead = cam->ScreenToWorldPoint({400, 300, 7});
        EXPECT_LT(Vector3::Distance(ahead, t.position() + t.forward() * 7.0f), 1e-3f);
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ProjectionSizes) {
    Screen::SetResolution(1000, 500);
    Camera* cam = MakeCamera(true);
    // Orthographic: the screen height spans twice the size, so one pixel is 24/500 units.
    float pixel = Vector3::Distance(cam->ScreenToWorldPoint({0, 0, 0}), cam->ScreenToWorldPoint({1, 0, 0}));
    // Size 12 makes the height 24 units; over 500 pixels that is 0.048 units for each.
    EXPECT_NEAR(pixel, 24.0f / 500.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);

    // The same camera is switched over, so the projection must follow the current fields and not
    // those it was made with.
    cam->orthographic = false;
    cam->fieldOfView = 90.0f;
    // Perspective: at distance d the top edge is d * tan(45°) = d above the axis.
    const Transform& t = *cam->transform();
    // On a screen of 1000 by 500 this is the middle of the top edge, as y grows upwards. At
    // distance 3 it lies 3 * tan(45°) = 3 above the axis.
    Vector3 top = cam->ScreenToWorldPoint({500, 500, 3});
    EXPECT_LT(Vector3::Distance(top, t.position() + t.forward() * 3.0f + t.up() * 3.0f), 1e-3f);
}

TEST_F(CameraTest, RaysThroughScreenPoints) {
    Camera* cam = MakeCamera(false);
    const Transform& t = *cam->transform();
    Ray centre = cam->ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
    EXPECT_LT(Vector3::Distance(centre.direction, t.forward()), 1e-4f);
    // Rays start on the near plane and not at the camera's position.
    EXPECT_LT(Vector3::Distance(centre.origin, t.position() + t.forward() * cam->nearClipPlane), 1e-4f);

    // A ray through a point's screen position passes through the point.
    Vector3 target(3, 0, 12);
    Vector3 s = cam->WorldToScreenPoint(target);
    Ray r = cam->ScreenPointToRay(s);
    // Measured from the ray's origin, so that going this far along a unit direction should end at
    // the target.
    Vector3 toTarget = target - r.origin;
    EXPECT_LT(Vector3::Distance(r.GetPoint(toTarget.magnitude()), target), 1e-2f);

    cam->orthographic = true;
    // A corner is used because a perspective ray there would lean away from the forward axis.
    Ray o = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_LT(Vector3::Distance(o.direction, t.forward()), 1e-5f) << "orthographic rays are parallel";
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Made before the tagged ones, so being first is not enough without the tag.
    Camera* untagged = MakeCamera(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(false);
    a->gameObject()->tag = Camera::kMainCameraTag;
    Camera* b = MakeCamera(false);
    b->gameObject()->tag = Camera::kMainCameraTag;
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    // The search passes over a disabled camera, and below over one whose object is inactive,
    // instead of returning it or giving up.
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

} // namespace
