/*
 * Checks how layer masks and depth decide what a camera sees and in which order cameras draw. Each
 * test makes cameras with `MakeCamera` and then asks the camera, the static camera lists or the
 * `RenderSystem` for the result; no frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CameraPasses : public testing_support::EngineFixture {
protected:
    // The order of calls matters, since creation order settles ties between equal depths and which
    // camera a layer lookup finds first.
    Camera* MakeCamera(const std::string& name, float depth, int mask) {
        auto* cam = Make(name)->AddComponent<Camera>();
        cam->depth = depth;
        cam->cullingMask = mask;
        return cam;
    }
    static constexpr int kUI = 1 << Camera::kUILayer;
};

TEST_F(CameraPasses, TheMaskSaysWhichLayersACameraSees) {
    // By default a camera is a world camera: the UI layer is for those drawn over the UI.
    EXPECT_FALSE(Make("Default")->AddComponent<Camera>()->seesUI());
    EXPECT_TRUE(Make("Default2")->AddComponent<Camera>()->SeesLayer(30));
    Camera* cam = MakeCamera("World", 0, Camera::kEverything & ~kUI);
    // A mask has one bit for each of the layers 0 to 31. The rows -1 and 32 lie just outside and
    // must give false, as shifting by such a count is undefined in C++.
    struct Case {
        int layer;
        bool seen;
    } cases[] = {{0, true}, {Camera::kUILayer, false}, {9, true}, {31, true}, {-1, false}, {32, false}};
    for (const Case& c : cases) EXPECT_EQ(cam->SeesLayer(c.layer), c.seen) << "layer " << c.layer;
    EXPECT_FALSE(cam->seesUI());
    cam->cullingMask = kUI;
    EXPECT_TRUE(cam->seesUI());
    EXPECT_FALSE(cam->SeesLayer(0));
}

TEST_F(CameraPasses, AllCamerasAndTheCameraForALayer) {
    Camera* world = MakeCamera("World", 0, ~kUI);
    Camera* ui = MakeCamera("UI", 1, kUI);
    Camera* off = MakeCamera("Off", 2, Camera::kEverything);
    off->SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{world, ui}));
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // The first listed camera whose mask holds the layer: tutorials place bubbles through it.
    EXPECT_EQ(Camera::ForLayer(Camera::kUILayer), ui);
    // `off` has layer 9 in its mask as well, but a disabled camera is not considered. That is also
    // why switching `world` off below leaves null.
    EXPECT_EQ(Camera::ForLayer(9), world);
    world->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::ForLayer(9), nullptr);
}

TEST_F(CameraPasses, WorldCamerasByDepthThenUICamerasOverTheUIAndOnlyTheFirstClears) {
    Camera* cardCam = MakeCamera("Cards", -5, kUI); // a low depth does not put a UI camera under the UI
    Camera* front = MakeCamera("Front", 3, ~kUI);
    Camera* back = MakeCamera("Back", -1, ~kUI);
    Camera* same = MakeCamera("SameDepthLater", 3, ~kUI);
    // This one sees layer 0 too, yet the UI bit alone puts it among the cameras drawn over the UI.
    Camera* overlay = MakeCamera("Overlay", -9, kUI | 1);
    std::vector<CameraPass> passes = engine.System<RenderSystem>().CameraPasses();
    ASSERT_EQ(passes.size(), 5u);
    // World cameras go by depth -1, 3, 3, the tie in creation order, then UI cameras by -9, -5.
    // Sorting by depth alone would have put `overlay` first.
    const Camera* order[] = {back, front, same, overlay, cardCam};
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(passes[i].camera, order[i]);
        EXPECT_EQ(passes[i].clear, i == 0);
        EXPECT_EQ(passes[i].overUI, i >= 3);
    }
    // Asking again must give the same answer: the clear flag is worked out per call and not used
    // up.
    EXPECT_TRUE(engine.System<RenderSystem>().CameraPasses().front().clear);
}

} // namespace
