/*
 * Renders a small mixed scene to a PNG through the SDL backend, loads the file again and checks
 * its size and a few telling pixels. The scene holds a camera, two solids, a line, world text and
 * a UI, and is stepped before saving. Pixels are compared as packed RGB numbers, which works only
 * after the loaded image has been converted to a known 32-bit layout.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class Screenshot : public testing_support::EngineFixture {
protected:
    // Returns the colour as 0xRRGGBB and drops alpha. The surface must have four bytes a pixel,
    // and x and y must lie inside it, since neither is checked.
    Uint32 Pixel(SDL_Surface* s, int x, int y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        Uint32 p;
        std::memcpy(&p, row + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
        return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    }
};

TEST_F(Screenshot, ASmallSceneIsDrawnToAPngOfTheScreenSize) {
    Screen::SetResolution(320, 200);
    GameObject* camObject = Make("Camera");
    camObject->tag = Camera::kMainCameraTag;
    camObject->transform().SetPosition({0, 6, -8});
    camObject->transform().LookAt(Vector3::zero());
    camObject->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    GameObject* box = CreatePrimitive(MeshShape::Box, std::make_shared<Material>("Red"));
    box->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(Color(0.9f, 0.2f, 0.2f, 1.0f));
    box->transform().SetLocalScale({3, 1, 3});
    CreatePrimitive(MeshShape::Sphere)->transform().SetPosition({2, 1, 0});
    auto* line = Make("Path")->AddComponent<LineRenderer>();
    line->SetPositions({{-4, 0, -2}, {4, 0, -2}});
    line->startWidth = line->endWidth = 0.2f;
    Make("Label")->AddComponent<TextMesh>()->text = "15";

    // The UI on top: a green square in the top-left corner and a label.
    GameObject* ui = Make("UI");
    auto* root = ui->AddComponent<UIRoot>();
    root->manualWidth = 320;
    root->manualHeight = 200;
    GameObject* icon = Make("Icon", &ui->transform());
    // The UI origin is the middle of a 320 by 200 screen, so this is the top-left corner. With its
    // pivot there, the sprite covers pixels 0 to 40 both ways, which includes the point (10, 10)
    // checked below.
    icon->transform().SetLocalPosition({-160, 100, 0});
    auto* sprite = icon->AddComponent<UISprite>();
    sprite->spriteName = "white";
    sprite->pivot = UIPivot::TopLeft;
    sprite->color = Color(0, 1, 0, 1);
    sprite->SetDimensions(40, 40);
    auto* label = Make("Title", &ui->transform())->AddComponent<UILabel>();
    label->text = "[ffff00]Wave[-] 3/10";
    label->SetDimensions(200, 40);
    label->transform()->SetLocalPosition({0, -75, 0});
    Step(2);

    testing_support::TempDir dir;
    const std::string file = (dir / "shot.png").string();
    ASSERT_TRUE(SdlRenderBackend::SaveScreenshot(engine, file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A PNG may load in some other pixel layout, and Pixel reads four bytes at a time.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 200);

    std::set<Uint32> colours;
    // Every second pixel in both directions is enough to collect the distinct colours.
    for (int y = 0; y < s->h; y += 2)
        for (int x = 0; x < s->w; x += 2) colours.insert(Pixel(s, x, y));
    EXPECT_GT(colours.size(), 8u); // background, shaded faces, sphere, line, text, sprite
    EXPECT_EQ(Pixel(s, 10, 10), 0x00ff00u); // the UI sprite, drawn over everything
    // Each channel is scaled by 255 and rounded: 0.1 gives 26 (0x1a), 0.2 gives 51 (0x33) and 0.3
    // gives 77 (0x4d).
    EXPECT_EQ(Pixel(s, 300, 5), 0x1a334du);  // the camera's background
    // The box lies at the centre of the view: reddish there.
    Uint32 centre = Pixel(s, 160, 100);
    // Red is only compared with green, because shading changes the exact values.
    EXPECT_GT((centre >> 16) & 0xff, (centre >> 8) & 0xff);
    SDL_FreeSurface(s);

    // Saving into a folder that does not exist must report failure through the return value.
    EXPECT_FALSE(SdlRenderBackend::SaveScreenshot(engine, (dir / "no" / "such" / "dir.png").string()));
}

} // namespace
