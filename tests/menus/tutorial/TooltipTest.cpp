// Tutorial bubbles: where they sit over their target, how big their background
// grows round the text, and that a failed showing leaves no bubble behind.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UISprite.h"
#include "menus/MyTooltip.h"
#include "menus/TutorialPresenter.h"
#include "support/TutorialKit.h"

using namespace game;

namespace {

// Shows bubbles through a real TutorialPresenter and measures them in UI units. A test places a
// target, calls Show, reads the position, size or text of the newest bubble, and then runs the
// stored hide operation and one frame to clear it. That last pair matters in the table tests,
// where the cases share one presenter and a leftover bubble could be taken for the new one. The
// later tests cover what happens when the target, camera, template or panel is absent.
class TooltipTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        presenter = testing_support::MakeTutorialPresenter(engine);
        ASSERT_NE(presenter, nullptr);
        Step(1);
    }
    void TearDown() override { TutorialPresenter::Link.Reset(); }

    // Under the UI root and on the UI layer, so the bubble's expected position can be written in
    // the same units as the target's.
    engine::GameObject* UITarget(float x, float y) {
        engine::GameObject* go = Make("Target", &rootObject->transform());
        go->layer = engine::Camera::kUILayer;
        go->transform().SetLocalPosition({x, y, 0});
        return go;
    }
    // Overwrites `hide`, so run or copy the earlier operation first if that bubble still has to be
    // removed. Returns the last bubble in the list, or null when none came up.
    MyTooltip* Show(engine::GameObject* target, bool alwaysVisible, engine::UIPivot pivot = engine::UIPivot::Bottom) {
        hide = presenter->ShowTooltip(pivot, target, "Build towers", 20, alwaysVisible, engine::Camera::kUILayer);
        auto bubbles = testing_support::Bubbles();
        return bubbles.empty() ? nullptr : bubbles.back();
    }

    TutorialPresenter* presenter = nullptr;
    TutorialPresenter::HideOperation hide;
};

TEST_F(TooltipTest, SitsOnItsTargetAndStaysOnScreenOnlyWhenAskedTo) {
    // The UI root maps the 1280 x 720 screen onto UI units one to one, origin at the centre.
    const struct {
        // The target's position, then where the bubble must end up. Half of 1280 x 720 gives the
        // limits of 640 and 360 in each direction.
        float x, y;
        bool alwaysVisible;
        float wantX, wantY;
    } cases[] = {
        {100, 50, false, 100, 50},
        {-300, -200, true, -300, -200},
        {900, 0, false, 900, 0},      // off screen to the right, and left there
        {900, 0, true, 640, 0},       // kept at the right edge
        {-700, -500, true, -640, -360},
        {200, 500, true, 200, 360},
        {100.5f, -20.5f, false, 100, -20}, // whole units, halves to the even one
        {101.5f, 3.5f, false, 102, 4},
    };
    // Keeping a bubble visible limits each axis by itself: (200, 500) becomes (200, 360) with x
    // untouched, while (-700, -500) is cut on both. The limit applies to the point on the target,
    // so the bubble's own size plays no part in the numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.x << "," << c.y << (c.alwaysVisible ? " kept visible" : ""));
        MyTooltip* bubble = Show(UITarget(c.x, c.y), c.alwaysVisible);
        ASSERT_NE(bubble, nullptr);
        EXPECT_FLOAT_EQ(bubble->pos.x, c.wantX);
        EXPECT_FLOAT_EQ(bubble->pos.y, c.wantY);
        // `pos` is the computed place and the transform is what gets drawn, so both must agree.
        EXPECT_FLOAT_EQ(bubble->transform()->localPosition().x, c.wantX);
        EXPECT_FLOAT_EQ(bubble->transform()->localPosition().y, c.wantY);
        RunHide(hide);
        // The frame lets the hidden bubble go before the next case looks for its own.
        Step(1);
    }
}

TEST_F(TooltipTest, FollowsItsTargetEveryFrame) {
    engine::GameObject* target = UITarget(0, 0);
    MyTooltip* bubble = Show(target, false);
    ASSERT_NE(bubble, nullptr);
    // Moved after the bubble is up, and by whole units, so rounding cannot hide a difference.
    target->transform().SetLocalPosition({-250, 120, 0});
    Step(1);
    EXPECT_FLOAT_EQ(bubble->transform()->localPosition().x, -250);
    EXPECT_FLOAT_EQ(bubble->transform()->localPosition().y, 120);
}

TEST_F(TooltipTest, PointsAtAWorldObjectThroughTheCameraThatDrawsIt) {
    engine::GameObject* camGo = Make("Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 10; // 20 world units across the screen's height: 36 pixels per unit
    // Ten units back along z puts the object in front of the camera. The view is orthographic, so
    // that distance does not change the scale.
    camGo->transform().SetPosition({0, 0, -10});
    engine::GameObject* thing = Make("Thing");
    thing->transform().SetPosition({5, -2, 0});
    MyTooltip* bubble = Show(thing, false);
    ASSERT_NE(bubble, nullptr);
    // The camera looks at the origin, so the object's offset is simply scaled: 5 * 36 = 180 and -2
    // * 36 = -72.
    EXPECT_FLOAT_EQ(bubble->pos.x, 180);
    EXPECT_FLOAT_EQ(bubble->pos.y, -72);
}

TEST_F(TooltipTest, BackgroundGrowsByTheBordersAndTwiceTheLabelsInset) {
    const struct {
        float labelX, labelY;
    } cases[] = {{0, 0}, {12, -10}, {20, -4}, {30, -25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "label at " << c.labelX << "," << c.labelY);
        MyTooltip* bubble = Show(UITarget(0, 0), true);
        ASSERT_NE(bubble, nullptr);
        engine::UILabel* label = bubble->text.get();
        engine::UISprite* bg = bubble->background.get();
        ASSERT_TRUE(label && bg);
        // The label has to be moved before SetText, because setting the text is what sizes the
        // background from the label's place.
        label->transform()->SetLocalPosition({c.labelX, c.labelY, 0});
        bubble->SetText("Defend the core");
        const auto b = bg->border(); // left, right, top, bottom
        // With a zero left border its terms would vanish from the sum below, and a mistake in them
        // would go unnoticed.
        ASSERT_GT(b[0], 0);
        const engine::Vector2 printed = label->printedSize();
        // The label's x is its inset from the left edge and is repeated on the right. With equal
        // left and right borders the sum comes down to printed width + padding + 2 * labelX, so a
        // label at 12 adds 24.
        const float w = printed.x + MyTooltip::TextPadding + b[0] + b[1] + 2 * (c.labelX - b[0]);
        // The label lies below the top edge, so its y is negative and is turned round here: with
        // equal top and bottom borders, -10 adds 20 to the printed height.
        const float h = printed.y + b[2] + b[3] + 2 * (-c.labelY - b[2]);
        EXPECT_EQ(bg->width, engine::Mathf::RoundToInt(w));
        EXPECT_EQ(bg->height, engine::Mathf::RoundToInt(h));
        RunHide(hide);
        Step(1);
    }
}

TEST_F(TooltipTest, TextSitsInTheMiddleOfItsBackgroundForEveryPivot) {
    using P = engine::UIPivot;
    for (P pivot : {P::TopLeft, P::Top, P::Left, P::Center, P::Right, P::Bottom, P::BottomRight}) {
        SCOPED_TRACE(static_cast<int>(pivot));
        MyTooltip* bubble = Show(UITarget(40, -30), false, pivot);
        ASSERT_NE(bubble, nullptr);
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle whatever the
        // widget's pivot is.
        auto centre = [](const engine::UIWidget& w) {
            const auto c = w.worldCorners();
            return engine::Vector3((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0.0f);
        };
        const engine::Vector3 text = centre(*bubble->text), back = centre(*bubble->background);
        // Positions snap to whole units, which can shift a centre by up to half a unit; the extra
        // 0.01 is for float error.
        EXPECT_NEAR(text.x, back.x, 0.51f);
        EXPECT_NEAR(text.y, back.y, 0.51f);
        // The background's pivot point is the target's place.
        const auto c = bubble->background->worldCorners();
        // The offset is a fraction of the width and height counted from corner 0, so 0.5 on an
        // axis means the middle of that side.
        const engine::Vector2 f = engine::PivotOffset(pivot);
        EXPECT_NEAR(c[0].x + f.x * (c[2].x - c[0].x), 40, 0.51f);
        EXPECT_NEAR(c[0].y + f.y * (c[2].y - c[0].y), -30, 0.51f);
        RunHide(hide);
        Step(1);
    }
}

TEST_F(TooltipTest, PivotAndFontSizeGoToTheLabelAndBackground) {
    // Calls the presenter directly, since Show always passes the same text, font size and UI
    // layer.
    hide = presenter->ShowTooltip(engine::UIPivot::TopLeft, UITarget(0, 0), "Your energy", 30, false, 5);
    MyTooltip* bubble = testing_support::Bubbles().back();
    EXPECT_EQ(bubble->text->pivot, engine::UIPivot::TopLeft);
    EXPECT_EQ(bubble->background->pivot, engine::UIPivot::TopLeft);
    EXPECT_EQ(bubble->text->fontSize, 30);
    EXPECT_EQ(bubble->text->text, "Your energy");
    EXPECT_EQ(bubble->gameObject()->layer, 5);
    EXPECT_EQ(bubble->transform()->parent()->gameObject()->name, "TooltipPanel");
}

TEST_F(TooltipTest, HideDestroysTheBubbleOnceAndAgainDoesNothing) {
    MyTooltip* bubble = Show(UITarget(0, 0), false);
    ASSERT_NE(bubble, nullptr);
    // Copied before the first run, so both operations refer to the same bubble and the second one
    // runs when that bubble is already gone.
    TutorialPresenter::HideOperation again = hide;
    hide();
    Step(1);
    EXPECT_TRUE(testing_support::Bubbles().empty());
    again();
    Step(1);
    EXPECT_TRUE(testing_support::Bubbles().empty());
}

TEST_F(TooltipTest, MissingTargetLeavesNoBubble) {
    hide = presenter->ShowTooltip(engine::UIPivot::Bottom, nullptr, "Nothing here", 20, false, 5);
    // The check comes a frame later: what counts is that no bubble remains, and that the failure
    // was logged.
    Step(1);
    EXPECT_TRUE(testing_support::Bubbles().empty());
    EXPECT_TRUE(log.Contains("wtf"));
}

TEST_F(TooltipTest, TargetNoCameraDrawsHidesItsBubble) {
    // A world object with no camera in the scene, and not under a UI root.
    engine::GameObject* thing = Make("Thing");
    // The returned bubble is ignored, because only the state after the next frame is laid down
    // here.
    Show(thing, false);
    Step(1);
    EXPECT_TRUE(testing_support::Bubbles().empty());
}

TEST_F(TooltipTest, WithoutTemplateShowsNothingAndReturnsNothing) {
    presenter->tooltip = nullptr;
    hide = presenter->ShowTooltip(engine::UIPivot::Bottom, UITarget(0, 0), "x", 20, false, 5);
    // The returned operation is empty, so a caller has to test it before calling it.
    EXPECT_FALSE(hide);
    EXPECT_TRUE(log.Contains("ShowTooltip"));
    Step(1);
    EXPECT_TRUE(testing_support::Bubbles().empty());
}

TEST_F(TooltipTest, PanelIsMadeAgainAfterItEndedWithItsScene) {
    Show(UITarget(0, 0), false);
    ASSERT_TRUE(presenter->TooltipPanel);
    engine::Destroy(presenter->TooltipPanel->gameObject());
    Step(1);
    // The reference to the panel reads as false once its object is destroyed, and that is what
    // tells the next ShowTooltip to build a new one.
    EXPECT_FALSE(presenter->TooltipPanel);
    EXPECT_NE(Show(UITarget(10, 10), false), nullptr);
    EXPECT_TRUE(presenter->TooltipPanel);
}

TEST_F(TooltipTest, SecondPresenterGivesWayToTheFirst) {
    // The presenter from SetUp already holds the link, so the newcomer has to remove itself and
    // leave the link alone.
    Make("Second")->AddComponent<TutorialPresenter>();
    Step(1);
    EXPECT_EQ(TutorialPresenter::Link.get(), presenter);
    EXPECT_EQ(engine::FindObjectsOfType<TutorialPresenter>().size(), 1u);
}

} // namespace
