/*
 * Checks buttons, content-bound actions, alpha and tweens, depth order, progress bars, atlas
 * sprites and tooltips on a live UI root. Most tests build widgets with the fixture's helpers; the
 * binding test instead writes a scene to a temporary folder and loads it. Set-up is usually
 * followed by a Step, since components take their starting values (a button's colour, a bar's full
 * width) from their widgets at that point. After that a test either sends pointer input and steps
 * again, or calls a widget directly and reads the result at once.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Register.h"
#include "engine/object/SceneManager.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/UIAction.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITooltip.h"
#include "engine/ui/UITweens.h"
#include "support/TempDir.h"
#include "UIFixture.h"

using namespace engine;

namespace {

// A component whose methods content binds to buttons.
class MenuActions : public Component {
public:
    std::vector<std::string> calls;
    void Restart() { calls.push_back("Restart"); }
    void Language(const std::string& code) { calls.push_back("Language " + code); }
    // Writes "none" for a null sender, so a missing object shows in the log instead of crashing
    // the test.
    void Sender(GameObject* go) { calls.push_back("Sender " + (go ? go->name : std::string("none"))); }
    // Lists no fields, so the scene's MenuActions entry carries just its type.
    template <class V> void Fields(V&) {}
};

class Widgets : public ui_test::UIFixture {};

TEST_F(Widgets, ButtonLooksFollowHoverPressAndEnable) {
    UIButton* b = Button("Button", &rootObject->transform(), 0, 0);
    auto* sprite = b->GetComponent<UISprite>();
    sprite->color = Color(0.2f, 1.0f, 0.718f, 1.0f);
    sprite->spriteName = "button_active";
    b->pressedSprite = "button_inactive";
    // Colour and sprite name must be set before this Step: the button remembers them as its normal
    // look and goes back to them later.
    Step();
    EXPECT_EQ(b->defaultColor(), Color(0.2f, 1.0f, 0.718f, 1.0f)); // taken from the widget at the start

    driver.MoveTo("Button");
    Step();
    EXPECT_EQ(b->state(), UIButtonState::Hover);
    EXPECT_EQ(sprite->color, b->hover);
    driver.Press("Button");
    Step();
    EXPECT_EQ(b->state(), UIButtonState::Pressed);
    EXPECT_EQ(sprite->spriteName, "button_inactive");
    driver.Release("Button");
    Step();
    // The pointer is still over the button after the release, so it returns to Hover and not to
    // Normal.
    EXPECT_EQ(b->state(), UIButtonState::Hover);
    EXPECT_EQ(sprite->spriteName, "button_active");
    driver.MoveTo(At(400, 300));
    Step();
    EXPECT_EQ(b->state(), UIButtonState::Normal);
    EXPECT_EQ(sprite->color, Color(0.2f, 1.0f, 0.718f, 1.0f));

    // While the click runs, the button is current.
    UIButton* seen = nullptr;
    // UIButton::current() is set just for the duration of the callbacks, so it has to be read
    // inside one; after the Step it is null again.
    b->onClick.Add({{this, "seen"}, [&seen] { seen = UIButton::current(); }});
    driver.Click("Button");
    Step();
    EXPECT_EQ(seen, b);
    EXPECT_EQ(UIButton::current(), nullptr);
}

TEST_F(Widgets, ContentBindsButtonsToRegisteredMethods) {
    RegisterComponent<MenuActions>("MenuActions");
    // The three methods differ in shape: no argument, a string from the content, and the object
    // that was clicked.
    UIActions::Register<MenuActions>("Restart", &MenuActions::Restart);
    UIActions::Register<MenuActions>("Language", &MenuActions::Language);
    UIActions::Register<MenuActions>("Sender", &MenuActions::Sender);
    testing_support::TempDir dir;
    // An ofstream does not create folders, so this comes first. The stream below is a temporary
    // and closes at the end of its statement, which puts the whole file on disk before the scene
    // is loaded.
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": [
      {"name": "Screen", "components": [{"type": "MenuActions"}]},
      {"name": "UI", "layer": 5, "components": [{"type": "UIRoot"}], "children": [
        {"name": "Panel", "components": [{"type": "UIPanel", "fields": {"depth": 2}}], "children": [
          {"name": "Russian", "transform": {"localPosition": [0, 100, 0]}, "components": [
            {"type": "UISprite", "fields": {"spriteName": "button_active", "width": 160, "height": 56}},
            {"type": "BoxCollider", "fields": {"size": [160, 56, 1]}},
            {"type": "UIButton", "fields": {"onClickActions": [
              {"target": "Screen", "component": "MenuActions", "method": "Language", "argument": "ru"},
              {"target": "Screen", "component": "MenuActions", "method": "Sender"},
              {"target": "Screen", "component": "MenuActions", "method": "Restart"}]}}]},
          {"name": "Broken", "transform": {"localPosition": [0, -100, 0]}, "components": [
            {"type": "UISprite", "fields": {"width": 100, "height": 40}},
            {"type": "UIButton", "fields": {"onClickActions": [
              {"target": "Screen", "component": "MenuActions", "method": "Missing"}]}}]}]}]}]})";
    // Scenes are found under this root by name: "Menu" is scenes/Menu.json.
    engine.System<Content>().SetRoot(dir.path().string());
    auto r = engine.System<SceneManager>().LoadSceneNow("Menu");
    ASSERT_TRUE(r.ok()) << r.message();
    Step();
    auto* actions = GameObject::Find("Screen")->GetComponent<MenuActions>();

    ASSERT_TRUE(driver.Click("Panel/Russian"));
    Step();
    // One click runs the three actions in the order listed in the content. "ru" is the action's
    // argument, and Sender gets the button's own object, not the target.
    EXPECT_EQ(actions->calls, (std::vector<std::string>{"Language ru", "Sender Russian", "Restart"}));
    driver.Click("Panel/Broken");
    driver.Click("Panel/Broken");
    Step();
    // The unknown method adds no call, and two clicks leave a single error in the log.
    EXPECT_EQ(actions->calls.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, "MenuActions.Missing"), 1);
}

TEST_F(Widgets, AlphaMultipliesDownTheTreeAndTweensRunThroughUITweens) {
    GameObject* menu = Panel("Menu", 0);
    auto* menuWidget = menu->AddComponent<UIWidget>();
    UISprite* child = Sprite("Child", &menu->transform(), 0, 0, 10, 10);
    child->SetAlpha(0.5f);
    menu->GetComponent<UIPanel>()->alpha = 0.8f;
    menuWidget->SetAlpha(0.5f);
    // Own alpha 0.5, parent widget 0.5 and panel 0.8 multiply to 0.2.
    EXPECT_NEAR(child->finalAlpha(), 0.5f * 0.5f * 0.8f, 1e-5f);

    // The side-menu fade: in unscaled time, so it runs while the game is paused.
    engine.time().timeScale = 0.0f;
    menuWidget->SetAlpha(1.0f);
    bool done = false;
    UITweens::Alpha(*menuWidget, 0.0f, 0.3f).SetUnscaled().SetEase(Ease::Linear).OnComplete([&done] { done = true; });
    // The linear fade is about half done after ten frames and over within twenty; the tolerance
    // leaves room for roughly one frame.
    Step(10);
    EXPECT_NEAR(menuWidget->alpha(), 0.5f, 0.06f);
    Step(10);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(menuWidget->alpha(), 0.0f);
    // The fill tween below is not set to unscaled time, so the game clock has to run again.
    engine.time().timeScale = 1.0f;

    // A fill tween is killed with its sprite.
    UISprite* bar = Sprite("Bar", &rootObject->transform(), 0, 0, 200, 20);
    bar->type = UISpriteType::Filled;
    bar->fillAmount = 0.0f;
    Tween t = UITweens::FillAmount(*bar, 1.0f, 0.1f);
    Step(3);
    EXPECT_GT(bar->fillAmount, 0.0f);
    // Destroyed while the tween is under way. From here on the test uses just the tween handle,
    // never the bar.
    Destroy(bar->gameObject());
    Step(10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Widgets, BringingToTheFrontRaisesDepthAboveTheOthers) {
    GameObject* a = Panel("A", 3);
    GameObject* b = Panel("B", 7);
    UISprite* low = Sprite("Low", &a->transform(), 0, 0, 10, 10, 2);
    UISprite* high = Sprite("High", &a->transform(), 0, 0, 10, 10, 5);
    Sprite("Elsewhere", &b->transform(), 0, 0, 10, 10, 40);
    low->BringToFront();
    // The highest depth in panel A was 5, so Low goes to 6; the widget at 40 belongs to panel B
    // and does not count.
    EXPECT_EQ(low->depth, 6); // above its own panel's widgets only
    EXPECT_EQ(high->depth, 5);
    UIPanel::BringToFront(*low->gameObject());
    // Panels are raised among panels: B is at 7, so A goes from 3 to 8.
    EXPECT_EQ(a->GetComponent<UIPanel>()->depth, 8);
    auto items = engine.System<UISystem>().CollectDrawList();
    ASSERT_EQ(items.size(), 3u);
    // Panel depth outranks widget depth: Low at 6 is drawn after Elsewhere at 40, because its
    // panel is now the higher one.
    EXPECT_EQ(items.back().widget, low); // panel A now draws over panel B
}

TEST_F(Widgets, ProgressBarsAndFilledSprites) {
    UISprite* fg = Sprite("Fill", &rootObject->transform(), 0, 0, 200, 20);
    fg->pivot = UIPivot::Left;
    auto* bar = Make("Bar", &rootObject->transform())->AddComponent<UIProgressBar>();
    bar->foregroundWidget = fg;
    int changes = 0;
    bar->onChange.Add({{this, "changes"}, [&changes] { ++changes; }});
    // The bar takes the sprite's 200 as its full width here, before any value is set; a quarter of
    // it is the 50 below.
    Step();
    bar->SetValue(0.25f);
    EXPECT_EQ(fg->width, 50); // not filled: a share of the starting width
    bar->SetValue(0.25f);
    bar->SetValue(7.0f);
    EXPECT_EQ(bar->value(), 1.0f);
    // Setting 0.25 again is no change, and 7 is clamped to 1, so three calls give two
    // notifications.
    EXPECT_EQ(changes, 2);

    // From here the value goes into fillAmount instead of the width, which is back at 200 after
    // the value of 1.
    fg->type = UISpriteType::Filled;
    bar->fillDirection = UIProgressFill::RightToLeft;
    bar->SetValue(0.5f);
    EXPECT_EQ(fg->fillAmount, 0.5f);
    EXPECT_TRUE(fg->invert);
    // With the pivot at the left the sprite spans 0 to 200; half of it filled from the right
    // leaves 100 to 200.
    UIRect r = fg->FilledLocalRect();
    EXPECT_FLOAT_EQ(r.xMin, 100.0f);
    EXPECT_FLOAT_EQ(r.xMax, 200.0f);
}

TEST_F(Widgets, AtlasSpritesAndTooltips) {
    UISprite* s = Sprite("Icon", &rootObject->transform(), 0, 0, 10, 10);
    s->spriteName = "button_active";
    ASSERT_NE(s->GetAtlasSprite(), nullptr);
    s->MakePixelPerfect();
    EXPECT_EQ(s->width, s->GetAtlasSprite()->width);
    // An unknown sprite or atlas name gives null, so callers have to check the result.
    s->spriteName = "no_such_sprite";
    EXPECT_EQ(s->GetAtlasSprite(), nullptr);
    EXPECT_EQ(UIAtlas::Load("NoSuchAtlas"), nullptr);

    GameObject* tipObject = Make("Tooltip", &rootObject->transform());
    UISprite* bg = Sprite("Background", &tipObject->transform(), 0, 0, 10, 10);
    bg->spriteName = "tooltip_bg";
    // The background grows right and down from the tooltip's position, which is why the edge
    // checks below add the width and subtract the height.
    bg->pivot = UIPivot::TopLeft;
    auto* label = Make("Label", &tipObject->transform())->AddComponent<UILabel>();
    label->overflowMethod = UILabelOverflow::ResizeFreely;
    auto* tip = tipObject->AddComponent<UITooltip>();
    tip->text = label;
    tip->background = bg;
    Step();
    // Just 40 units from the right edge and 20 from the bottom, so the tooltip has to be moved to
    // fit.
    driver.MoveTo(At(600, -340)); // near the bottom-right corner
    Step();
    UITooltip::Show("Build towers here");
    EXPECT_EQ(UITooltip::current(), tip);
    EXPECT_EQ(label->text, "Build towers here");
    auto border = bg->border();
    // The background is fitted to the text within Show itself: printed width plus the first two
    // border values.
    EXPECT_EQ(bg->width, static_cast<int>(label->printedSize().x) + border[0] + border[1]);
    // Kept inside the screen.
    EXPECT_LE(tipObject->transform().localPosition().x + bg->width, 640.0f);
    EXPECT_GE(tipObject->transform().localPosition().y - bg->height, -360.0f);
    // Text and size are set at once, but the alpha fades in over the following frames.
    Step(30);
    EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
    UITooltip::Hide();
    // Hiding clears current() immediately, while the background is still fading out.
    EXPECT_EQ(UITooltip::current(), nullptr);
    Step(30);
    EXPECT_FLOAT_EQ(bg->alpha(), 0.0f);
}

} // namespace
