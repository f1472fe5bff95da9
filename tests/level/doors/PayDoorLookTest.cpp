// The pay door's price as the player sees it in Level7, read back from a screenshot.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "support/TempDir.h"

namespace {

// The test lets the level run for 60 frames, saves a screenshot to a temporary folder and loads it
// back as a surface with four bytes per pixel. Points around the icon go through the button's
// transform and the main camera to pixels, whose colours are then sorted into energy or not. The
// centre has to match and the four corners must not, which tells a diamond from a square.
struct Rgb {
    int r, g, b;
};

class PayDoorLook : public testing_support::EngineFixture {
protected:
    // Steps down by pitch, since a row may be padded beyond its pixels. It needs a 32-bit surface
    // and a point inside it.
    static Rgb At(SDL_Surface* s, int x, int y) {
        Uint32 p;
        std::memcpy(&p, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    // The battle screen's energy colour: blue and green well over red.
    static bool Energy(Rgb c) { return c.b > c.r + 80 && c.g > c.r + 60; }
};

TEST_F(PayDoorLook, ThePriceIconIsTheEnergyDiamond) {
    engine::Screen::SetResolution(1280, 720);
    ASSERT_TRUE(testing_support::LoadGameScene(engine, "Level7"));
    Step(60);
    engine::GameObject* icon = engine::GameObject::Find("/PayDoor/Button/Icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->activeInHierarchy());

    testing_support::TempDir dir;
    const std::string file = (dir / "door.png").string();
    ASSERT_TRUE(engine::SdlRenderBackend::SaveScreenshot(engine, file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded image may have another pixel layout, and At reads four bytes for each pixel. The
    // result is a separate surface, so the loaded one can be freed at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);

    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Transform* button = icon->transform().parent();
    const engine::Vector3 at = icon->transform().localPosition();
    auto pixel = [&](float dx, float dy) {
        const engine::Vector3 p = cam->WorldToScreenPoint(button->TransformPoint({at.x + dx, at.y + dy, at.z}));
        // Screen points count y from the bottom and surface rows from the top: at a height of 720,
        // y 0 is row 719.
        return At(s, static_cast<int>(std::lround(p.x)), s->h - 1 - static_cast<int>(std::lround(p.y)));
    };
    const Rgb centre = pixel(0, 0);
    EXPECT_TRUE(Energy(centre)) << "centre " << centre.r << "," << centre.g << "," << centre.b;
    // A diamond leaves the corners of its square empty; a square would fill them.
    for (const auto& [dx, dy] : {std::pair{0.25f, 0.25f}, {-0.25f, 0.25f}, {0.25f, -0.25f}, {-0.25f, -0.25f}}) {
        const Rgb c = pixel(dx, dy);
        EXPECT_FALSE(Energy(c))
            << "corner " << dx << "," << dy << ": " << c.r << "," << c.g << "," << c.b;
    }
    SDL_FreeSurface(s);
}

} // namespace
