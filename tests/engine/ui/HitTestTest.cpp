#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "UIFixture.h"

using namespace engine;
using ui_test::Recorder;

namespace {

class HitTest : public ui_test::UIFixture {
protected:
    GameObject* HitAt(float x, float y) { return engine.System<UIInput>().Raycast(At(x, y)); }
};

TEST_F(HitTest, HigherDepthWinsWithinAPanel) {
    GameObject* panel = Panel("Panel", 0);
    auto* back = Button("Back", &panel->transform(), 0, 0, 1);
    auto* front = Button("Front", &panel->transform(), 30, 0, 2);
    EXPECT_EQ(HitAt(10, 0), front->gameObject());
    EXPECT_EQ(HitAt(-40, 0), back->gameObject()); // only the back one reaches here
    EXPECT_EQ(HitAt(200, 0), nullptr);

    front->GetComponent<UISprite>()->depth = 0;
    EXPECT_EQ(HitAt(10, 0), back->gameObject());
    // Equal depth: the later in the hierarchy is drawn over, and hit.
    front->GetComponent<UISprite>()->depth = 1;
    EXPECT_EQ(HitAt(10, 0), front->gameObject());
    // Widgets without a handler or collider take no input: a label over a button lets the tap through.
    Sprite("Decoration", &panel->transform(), 10, 0, 40, 40, 9);
    EXPECT_EQ(HitAt(10, 0), front->gameObject());
}

TEST_F(HitTest, APanelInFrontBlocksEverythingBehindIt) {
    GameObject* game = Panel("Game", 0);
    auto* button = Button("Button", &game->transform(), 0, 0, 50);
    GameObject* dialog = Panel("Dialog", 5);
    // A background with a collider and no handler: it takes the tap and does nothing.
    UISprite* bg = Sprite("Background", &dialog->transform(), 0, 0, 400, 300, 0);
    bg->gameObject()->AddComponent<BoxCollider>();
    auto* ok = Button("Ok", &dialog->transform(), 100, 100, 1);

    EXPECT_EQ(HitAt(0, 0), bg->gameObject()); // the widget depth 50 behind does not matter
    EXPECT_EQ(HitAt(100, 100), ok->gameObject());
    EXPECT_EQ(HitAt(300, 0), nullptr);

    int clicks = 0;
    button->onClick.Add({{this, "count"}, [&clicks] { ++clicks; }});
    driver.ClickAt(At(0, 0));
    Step();
    EXPECT_EQ(clicks, 0);

    dialog->SetActive(false);
    EXPECT_EQ(HitAt(0, 0), button->gameObject());
    driver.ClickAt(At(0, 0));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, DisabledButtonsTakeNoClicks) {
    GameObject* panel = Panel("Panel", 0);
    auto* under = Button("Under", &panel->transform(), 0, 0, 1);
    auto* over = Button("Over", &panel->transform(), 0, 0, 2);
    int underClicks = 0, overClicks = 0;
    under->onClick.Add({{this, "under"}, [&] { ++underClicks; }});
    over->onClick.Add({{this, "over"}, [&] { ++overClicks; }});
    Step();

    // Without a collider the disabled button still covers the one below, and does nothing.
    over->SetIsEnabled(false);
    EXPECT_EQ(over->state(), UIButtonState::Disabled);
    EXPECT_EQ(over->GetComponent<UISprite>()->color, over->disabledColor);
    driver.ClickAt(At(0, 0));
    Step();
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 0);

    // With a collider, disabling switches the collider off and the tap goes through.
    over->SetIsEnabled(true);
    auto* box = over->gameObject()->AddComponent<BoxCollider>();
    over->SetIsEnabled(false);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(over->isEnabled());
    driver.ClickAt(At(0, 0));
    Step();
    EXPECT_EQ(overClicks, 0);
    EXPECT_EQ(underClicks, 1);

    over->SetIsEnabled(true);
    EXPECT_TRUE(box->enabled());
    driver.ClickAt(At(0, 0));
    Step();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
}

TEST_F(HitTest, ClippingPanelsLimitHitsToTheirClipRectangle) {
    GameObject* view = Panel("View", 0);
    auto* panel = view->GetComponent<UIPanel>();
    panel->clipping = UIClipping::Clip;
    panel->clipSize = {200, 100};
    auto* inside = Button("Inside", &view->transform(), 0, 0);
    auto* outside = Button("Outside", &view->transform(), 0, 150);
    // Half in, half out: only the visible half takes taps.
    auto* edge = Button("Edge", &view->transform(), 0, -50);
    EXPECT_EQ(HitAt(0, 0), inside->gameObject());
    EXPECT_EQ(HitAt(0, 150), nullptr);
    EXPECT_EQ(HitAt(0, -40), edge->gameObject());
    EXPECT_EQ(HitAt(0, -60), nullptr);
    // Moving the clip rectangle (as scrolling does) brings the other button in.
    panel->clipOffset = {0, 150};
    EXPECT_EQ(HitAt(0, 150), outside->gameObject());
    EXPECT_EQ(HitAt(0, 0), nullptr);
}

TEST_F(HitTest, WorldCollidersTakeTapsThroughTheMainCamera) {
    GameObject* camObject = Make("Camera");
    camObject->tag = Camera::kMainCameraTag;
    camObject->transform().SetPosition({0, 10, -10});
    camObject->transform().LookAt(Vector3::zero());
    auto* cam = camObject->AddComponent<Camera>();
    GameObject* spot = Make("BuildSpot");
    spot->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
    auto* rec = spot->AddComponent<Recorder>();
    Step();

    ASSERT_TRUE(driver.Click("BuildSpot"));
    Step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"hover", "press", "release", "click"}));

    // A UI button over the spot takes the tap instead.
    Vector3 s = cam->WorldToScreenPoint(Vector3::zero());
    Vector2 ui = root->ScreenToUI({s.x, s.y});
    auto* button = Button("Cover", &rootObject->transform(), ui.x, ui.y);
    int clicks = 0;
    button->onClick.Add({{this, "cover"}, [&] { ++clicks; }});
    driver.Click("BuildSpot");
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->Count("click"), 1);
    // The UI layer is not tapped through the world ray even with a collider.
    button->gameObject()->SetActive(false);
    spot->layer = 5;
    driver.ClickAt({s.x, s.y});
    Step();
    EXPECT_EQ(rec->Count("click"), 1);
}

} // namespace
