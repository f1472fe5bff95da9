#include <gtest/gtest.h>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISystem.h"
#include "UIFixture.h"

using namespace engine;

namespace {

class Anchors : public ui_test::UIFixture {};

void ExpectRect(const UIWidget& w, float xMin, float yMin, float xMax, float yMax) {
    UIRect r = w.RootRect();
    EXPECT_NEAR(r.xMin, xMin, 0.5f);
    EXPECT_NEAR(r.yMin, yMin, 0.5f);
    EXPECT_NEAR(r.xMax, xMax, 0.5f);
    EXPECT_NEAR(r.yMax, yMax, 0.5f);
}

TEST_F(Anchors, EdgesFollowTheScreensEdgesThroughTheRoot) {
    // The build panel's strip of n = 3 cards on a 1280 x 720 root: left W - 150n - 100 from the
    // left side, bottom 0, right 150 (9 - n) from the right side, top 235 - H from the top.
    GameObject* holder = Make("Holder", &rootObject->transform());
    holder->transform().SetLocalPosition({37, -12, 0}); // a moved parent changes nothing
    UISprite* strip = Sprite("Strip", &holder->transform(), 0, 0, 10, 10);
    for (UIPivot pivot : {UIPivot::Center, UIPivot::BottomLeft, UIPivot::TopRight}) {
        SCOPED_TRACE(static_cast<int>(pivot));
        strip->pivot = pivot;
        strip->SetAnchor(rootObject, 1280 - 150 * 3 - 100, 0, 150 * (9 - 3), 235 - 720);
        EXPECT_TRUE(strip->isAnchored());
        ExpectRect(*strip, -640 + 730, -360, 640 + 900, 360 - 485);
        EXPECT_EQ(strip->width, 1280 - 730 + 900);
        EXPECT_EQ(strip->height, 235);
    }
    // A wider screen moves the edges with it the next time the UI is drawn or hit.
    Screen::SetResolution(1600, 720);
    engine.System<UISystem>().CollectDrawList();
    ExpectRect(*strip, -800 + 730, -360, 800 + 900, 360 - 485);
    strip->ClearAnchor();
    Screen::SetResolution(1280, 720);
    engine.System<UISystem>().CollectDrawList();
    ExpectRect(*strip, -800 + 730, -360, 800 + 900, 360 - 485); // no longer anchored: it stays
}

TEST_F(Anchors, AWidgetTargetLendsItsRectangleAndScaleIsKept) {
    UISprite* card = Sprite("Card", &rootObject->transform(), 100, 50, 200, 100);
    GameObject* scaled = Make("Scaled", &rootObject->transform());
    scaled->transform().SetLocalScale({2, 2, 1});
    UISprite* frame = Sprite("Frame", &scaled->transform(), 0, 0, 10, 10);
    frame->SetAnchor(card->gameObject(), -10, -10, 10, 10);
    ExpectRect(*frame, -10, -10, 210, 110);
    EXPECT_EQ(frame->width, 110); // in its own units: half under the parent's scale of 2
    card->transform()->SetLocalPosition({0, 0, 0});
    engine.System<UISystem>().CollectDrawList();
    ExpectRect(*frame, -110, -60, 110, 60);
}

TEST(LabelEffect, ShadowAndOutlinesPlaceTheirCopiesAtTheDistance) {
    UILabel label;
    EXPECT_TRUE(label.EffectOffsets().empty());
    label.effectDistance = {2, 3};
    label.effectStyle = UILabelEffect::Shadow;
    EXPECT_EQ(label.EffectOffsets(), (std::vector<Vector2>{{2, -3}})); // right and down
    label.effectStyle = UILabelEffect::Outline;
    EXPECT_EQ(label.EffectOffsets().size(), 4u);
    label.effectStyle = UILabelEffect::Outline8;
    std::vector<Vector2> eight = label.EffectOffsets();
    ASSERT_EQ(eight.size(), 8u);
    for (Vector2 o : eight) {
        EXPECT_TRUE(std::fabs(o.x) == 2 || o.x == 0);
        EXPECT_TRUE(std::fabs(o.y) == 3 || o.y == 0);
        EXPECT_FALSE(o.x == 0 && o.y == 0);
    }
}

} // namespace
