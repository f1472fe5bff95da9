#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/backends/sdl/SdlCanvas.h"
#include "engine/render/backends/sdl/SdlFrameDrawer.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

// Draws frames into a software surface of the screen's size and reads its pixels.
class Frame : public testing_support::EngineFixture {
protected:
    Frame() { Screen::SetResolution(200, 100); }
    ~Frame() override {
        if (surface_) SDL_FreeSurface(surface_);
    }
    void Draw() {
        Step();
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(r, nullptr);
        {
            SdlCanvas canvas(r);
            DrawFrame(canvas, engine, engine.System<RenderSystem>());
            SDL_RenderPresent(r);
        }
        SDL_DestroyRenderer(r);
    }
    // SDL pixels: y down from the top.
    Rgb At(int x, int y) const {
        Uint32 p;
        std::memcpy(&p, static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4, 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    int CountWhere(bool (*pred)(Rgb)) const {
        int n = 0;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) n += pred(At(x, y));
        return n;
    }
    Camera* MakeCamera(const std::string& name, Vector3 at, Vector3 lookAt, int mask, float depth = 0) {
        GameObject* go = Make(name);
        go->transform().SetPosition(at);
        go->transform().LookAt(lookAt);
        auto* cam = go->AddComponent<Camera>();
        cam->cullingMask = mask;
        cam->depth = depth;
        return cam;
    }
    GameObject* Box(Vector3 at, Vector3 scale, Color color, int layer = 0) {
        auto material = std::make_shared<Material>("m");
        material->SetColor(color);
        GameObject* go = CreatePrimitive(MeshShape::Box, material);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(scale);
        go->layer = layer;
        return go;
    }
    UIRoot* Root() {
        GameObject* ui = Make("UI");
        ui->layer = Camera::kUILayer;
        auto* root = ui->AddComponent<UIRoot>();
        root->manualWidth = 200;
        root->manualHeight = 100;
        return root;
    }
    UISprite* Sprite(UIRoot* root, Vector2 at, int w, int h, Color color) {
        GameObject* go = Make("Sprite", root->transform());
        go->layer = Camera::kUILayer;
        go->transform().SetLocalPosition({at.x, at.y, 0});
        auto* s = go->AddComponent<UISprite>();
        s->spriteName = "white";
        s->SetDimensions(w, h);
        s->color = color;
        return s;
    }

    SDL_Surface* surface_ = nullptr;
};

bool Near(Rgb a, Rgb b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr int kUI = 1 << Camera::kUILayer;

TEST_F(Frame, EveryCameraDrawsItsLayersTheFirstClearsAndUICamerasDrawOverTheUI) {
    Camera* world = MakeCamera("World", {0, 0, -10}, {0, 0, 0}, ~kUI);
    world->backgroundColor = Color(0, 0, 1, 1);
    Camera* cards = MakeCamera("Cards", {100, 0, -10}, {100, 0, 0}, kUI, -3);
    cards->orthographic = true;
    cards->orthographicSize = 5; // ten pixels a unit
    cards->backgroundColor = Color(1, 1, 0, 1); // never seen: only the first camera clears
    Box({0, 0, 0}, {3, 3, 3}, Color(1, 0, 0, 1));                       // world: red in the middle
    Box({0, 0, -5}, {1, 1, 1}, Color(1, 1, 1, 1), Camera::kUILayer);    // on the UI layer: not the world's
    Box({103, 0, 0}, {1, 1, 1}, Color(0, 1, 0, 1), Camera::kUILayer);   // a card's model, at x 130
    Box({100, 0, 0}, {1, 1, 1}, Color(1, 1, 1, 1));                     // world layer: not the card camera's
    UIRoot* root = Root();
    Sprite(root, {30, 0}, 30, 30, Color(1, 0, 1, 1));  // a card under the model
    Sprite(root, {-80, 0}, 20, 20, Color(1, 0, 1, 1)); // plain UI
    Draw();
    EXPECT_TRUE(Near(At(2, 2), {0, 0, 255}, 5));
    Rgb middle = At(100, 50);
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.g, 60); // neither box of the other camera's layers covers it
    Rgb model = At(130, 50);
    EXPECT_GT(model.g, 100);
    EXPECT_LT(model.r, 60); // the card camera's model over the card
    EXPECT_TRUE(Near(At(137, 42), {255, 0, 255}, 5)); // the card round the model
    EXPECT_TRUE(Near(At(20, 50), {255, 0, 255}, 5));
    EXPECT_EQ(CountWhere([](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 50; }), 0); // no yellow

    // With the world camera off, the card camera is the first and clears.
    world->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At(2, 2), {255, 255, 0}, 5));
    EXPECT_TRUE(Near(At(20, 50), {255, 0, 255}, 5)); // the UI stays over the cleared screen
}

TEST_F(Frame, ADepthBiasKeepsAFlatSpotOverTheGroundItLiesOn) {
    MakeCamera("World", {0, 8, -8}, {0, 0, 0}, Camera::kEverything)->backgroundColor = Color::black();
    Box({0, -0.5f, 0}, {20, 1, 20}, Color(0, 0.6f, 0, 1)); // ground, its top at 0
    auto material = std::make_shared<Material>("spot");
    material->SetColor(Color(1, 1, 1, 1));
    GameObject* spot = CreatePrimitive(MeshShape::Cylinder, material);
    spot->transform().SetLocalScale({4, 0.02f, 4});
    spot->transform().SetPosition({0, 0.03f, 0});
    auto* r = spot->GetComponent<MeshRenderer>();
    // The spot's near rim, between its centre and the camera, is where the ground tiles cut it.
    const int nearX = 100, nearY = 55;
    Draw();
    Rgb unbiased = At(nearX, nearY);
    EXPECT_LT(unbiased.r, 120) << "without a bias the ground covers the spot's near half";
    r->depthBias = 2.0f;
    Draw();
    EXPECT_GT(At(nearX, nearY).r, 150);
    // A higher sorting order draws over whatever is nearer.
    r->depthBias = 0.0f;
    r->sortingOrder = 1;
    Draw();
    EXPECT_GT(At(nearX, nearY).r, 150);
}

TEST_F(Frame, WorldSpritesSitOnTheirPivotAndFillFromOneSide) {
    Camera* cam = MakeCamera("World", {0, 0, -10}, {0, 0, 0}, Camera::kEverything);
    cam->orthographic = true;
    cam->orthographicSize = 5; // ten pixels a unit, the origin at (100, 50)
    cam->backgroundColor = Color::black();
    auto* bar = Make("Bar")->AddComponent<SpriteRenderer>();
    bar->sprite = "white";
    bar->size = {6, 1};
    auto lit = [this](int x) { return At(x, 50).r > 128; };
    Draw();
    EXPECT_TRUE(lit(72) && lit(128) && !lit(68) && !lit(132)); // centred: x -3 .. 3
    bar->pivot = {0, 0.5f};
    Draw();
    EXPECT_TRUE(!lit(98) && lit(102) && lit(158) && !lit(162)); // from its left edge: 0 .. 6
    bar->fillAmount = 0.5f;
    Draw();
    EXPECT_TRUE(lit(102) && lit(128) && !lit(132)); // half the bar, shrunk towards the pivot
    bar->fillOrigin = 1;
    Draw();
    EXPECT_TRUE(!lit(128) && lit(132) && lit(158));
    bar->fillAmount = 0.0f;
    Draw();
    EXPECT_FALSE(lit(130));
}

// A sprite whose own object is turned lies in that object's plane; an unturned one faces the screen.
TEST_F(Frame, TurnedWorldSpritesLieInTheirPlane) {
    Camera* cam = MakeCamera("World", {0, 0, -10}, {0, 0, 0}, Camera::kEverything);
    cam->orthographic = true;
    cam->orthographicSize = 5; // ten pixels a unit, the origin at (100, 50)
    cam->backgroundColor = Color::black();
    GameObject* go = Make("Mark");
    auto* mark = go->AddComponent<SpriteRenderer>();
    mark->sprite = "white";
    mark->size = {6, 2};
    auto lit = [this](int x, int y) { return At(x, y).r > 128; };
    Draw();
    EXPECT_TRUE(lit(125, 50) && !lit(100, 70)); // facing the screen: 6 wide, 2 high
    go->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Draw();
    EXPECT_TRUE(!lit(125, 50) && lit(100, 75)); // turned a quarter in its plane: 2 wide, 6 high
    go->transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    Draw();
    EXPECT_EQ(CountWhere([](Rgb p) { return p.r > 128; }), 0) << "lying flat, seen edge on";
    cam->transform()->SetPosition({0, 10, 0});
    cam->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0)); // looking down
    Draw();
    EXPECT_GT(CountWhere([](Rgb p) { return p.r > 128; }), 60 * 15) << "lying flat, seen from above";
}

TEST_F(Frame, EmissionColoursGlowThroughTheShading) {
    MakeCamera("World", {0, 0, -10}, {0, 0, 0}, Camera::kEverything)->backgroundColor = Color::black();
    GameObject* box = Box({0, 0, 0}, {3, 3, 3}, Color(0.2f, 0.2f, 0.2f, 1));
    Draw();
    Rgb plain = At(100, 50);
    auto material = box->GetComponent<MeshRenderer>()->material();
    material->SetColor("_EmissionColor", Color(1, 0, 0.4f, 1));
    Draw();
    EXPECT_EQ(At(100, 50).r, plain.r); // the colour alone does nothing without the keyword
    material->EnableKeyword("_EMISSION");
    Draw();
    Rgb glowing = At(100, 50);
    EXPECT_GT(glowing.r, plain.r + 100);
    EXPECT_GT(glowing.b, plain.b + 40);
    EXPECT_NEAR(glowing.g, plain.g, 2);
}

TEST_F(Frame, RotatedUISpritesAreDrawnRotated) {
    UIRoot* root = Root();
    UISprite* s = Sprite(root, {0, 0}, 80, 10, Color(1, 1, 1, 1));
    auto white = [this](int x, int y) { return At(x, y).r > 200; };
    Draw();
    EXPECT_TRUE(white(135, 50) && !white(100, 20));
    s->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Draw();
    EXPECT_TRUE(!white(135, 50) && white(100, 20) && white(100, 85));
    // Shapes turn too: a rounded sprite at 45 degrees leaves the box corners of its bounds empty.
    s->spriteName = "panel_bg";
    s->SetDimensions(60, 60);
    s->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    Draw();
    EXPECT_FALSE(At(100 - 28, 50 - 28).r > 20 || At(100 - 28, 50 - 28).b > 60);
    EXPECT_GT(At(100, 50 - 35).b, 20); // the turned corner reaches past the unturned edge
}

TEST_F(Frame, LabelOutlinesAndShadowsAreDrawnInTheirColour) {
    if (!UIFont::Default().available()) GTEST_SKIP() << "no font installed";
    UIRoot* root = Root();
    auto* label = Make("Label", root->transform())->AddComponent<UILabel>();
    label->text = "[b]Wave[/b] 3";
    label->fontSize = 30;
    label->SetDimensions(180, 40);
    auto red = [](Rgb p) { return p.r > 150 && p.g < 80 && p.b < 80; };
    Draw();
    int without = CountWhere(red);
    label->effectStyle = UILabelEffect::Outline8;
    label->effectColor = Color(1, 0, 0, 1);
    label->effectDistance = {2, 2};
    Draw();
    int outlined = CountWhere(red);
    EXPECT_EQ(without, 0);
    EXPECT_GT(outlined, 100);
    label->effectStyle = UILabelEffect::Shadow;
    Draw();
    int shadow = CountWhere(red);
    EXPECT_GT(shadow, 20);
    EXPECT_LT(shadow, outlined);
}

} // namespace
