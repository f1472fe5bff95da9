/*
 * Sizes a bubble round its text and keeps it at its target's screen point. The long SetText stores
 * the pivot, target and camera and then calls the short one, which measures the label, sizes the
 * background and places the bubble. The long one has to come first, because the short one hides a
 * bubble that has no camera. Update then repeats the placement, and pos holds the rounded local
 * position.
 */
#include "menus/MyTooltip.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/util/Log.h"

namespace game {

void MyTooltip::Awake() { uiCamera = engine::UIRoot::main(); }

void MyTooltip::Start() {
    CollectWidgets();
    pos = transform()->localPosition();
    // The fallback when Awake found no main root: the one found from the bubble's own transform.
    if (!uiCamera) uiCamera = engine::UIRoot::Find(transform());
}

void MyTooltip::Update() { UpdatePosition(); }

void MyTooltip::Hide() {
    if (hidden_) return;
    hidden_ = true;
    engine::Destroy(gameObject());
}

void MyTooltip::SetText(engine::UIPivot pivot, engine::GameObject* obj, const std::string& str, int characterSize,
                        bool alwaysVisable_) {
    alwaysVisable = alwaysVisable_;
    if (engine::UISprite* bg = background.get()) bg->pivot = pivot;
    engine::UILabel* label = text.get();
    if (label) {
        label->pivot = pivot;
        label->fontSize = characterSize;
    }
    target = obj;
    // A bubble without a target has nothing to point at: it hides without looking for a camera.
    if (!obj) {
        engine::Log::Error("wtf");
        CameraForObject = TooltipCamera();
        Hide();
        return;
    }
    // If this finds no camera, the short SetText below hides the bubble.
    CameraForObject = TooltipCamera::For(*obj);
    engine::UIPanel::BringToFront(*gameObject());
    SetText(str);
}

void MyTooltip::SetText(const std::string& str) {
    if (!CameraForObject) {
        Hide();
        return;
    }
    engine::UILabel* label = text.get();
    if (!label || str.empty()) {
        // Empty text keeps the old size and place; the bubble only gives up being the current
        // tooltip.
        if (current() == this) ClearCurrent();
        return;
    }
    label->text = str;
    // Measured after the text is assigned, since the printed size depends on it.
    const engine::Vector2 printed = label->printedSize();
    const engine::Vector3 scale = label->transform()->localScale();
    size = engine::Vector3(scale.x * (printed.x + TextPadding), scale.y * printed.y, 0.0f);
    if (engine::UISprite* bg = background.get()) {
        // The label hangs below the top edge, so its y is negative and is negated below. Example
        // for the width at scale 1: 100 printed plus 75 padding is 175; borders of 10 and 10 with
        // the label at x 15 add 20 + 2 * 5, giving 205.
        const auto b = bg->border(); // left, right, top, bottom
        const engine::Vector3 lp = label->transform()->localPosition();
        // Twice the label's inset past each border: the same margin on the far side.
        size.x += static_cast<float>(b[0] + b[1]) + 2.0f * (lp.x - static_cast<float>(b[0]));
        size.y += static_cast<float>(b[2] + b[3]) + 2.0f * (-lp.y - static_cast<float>(b[2]));
        bg->SetDimensions(engine::Mathf::RoundToInt(size.x), engine::Mathf::RoundToInt(size.y));
    }
    // Centring needs the background's new dimensions. UpdatePosition then computes pos, and the
    // transform takes that rounded value.
    CentreText();
    UpdatePosition();
    transform()->SetLocalPosition(pos);
    engine::GameObject* anchorsOf = tooltipRoot ? tooltipRoot.get() : label->gameObject();
    for (engine::UIWidget* w : anchorsOf->GetComponentsInChildren<engine::UIWidget>(true)) w->UpdateAnchors();
}

void MyTooltip::CentreText() {
    engine::UILabel* label = text.get();
    engine::UISprite* bg = background.get();
    if (!label || !bg) return;
    engine::Transform* holder = label->transform()->parent();
    // Only a holder between the bubble and its label moves: the label's own offset sizes the background.
    if (!holder || holder == transform()) return;
    const engine::Vector2 f = label->pivotOffset();
    const engine::Vector2 printed = label->printedSize();
    const engine::Vector3 scale = label->transform()->localScale();
    const engine::Vector3 lp = label->transform()->localPosition();
    const engine::Vector3 bp = bg->transform()->localPosition();
    const float w = static_cast<float>(bg->width) - printed.x * scale.x;
    const float h = static_cast<float>(bg->height) - printed.y * scale.y;
    // Shares the free space equally, given that the label and background have the same pivot. With
    // a left pivot (f.x 0), a background of 205 and a text of 100, w is 105: the label's left edge
    // lands 52.5 past the background's, leaving 52.5 on the right too. Subtracting lp cancels the
    // label's own offset inside the holder.
    holder->SetLocalPosition({bp.x + (0.5f - f.x) * w - lp.x, bp.y + (0.5f - f.y) * h - lp.y, 0.0f});
}

void MyTooltip::UpdatePosition() {
    engine::UIRoot* ui = uiCamera.get();
    engine::GameObject* t = target.get();
    // An early return leaves both the transform and pos at their last values.
    if (!ui || !t || !CameraForObject) return;
    const engine::Vector3 screen = CameraForObject.WorldToScreenPoint(t->transform().position());
    const engine::Vector2 s = CameraForObject.screenSize();
    // Pixels become fractions of the target camera's screen, which the UI root can turn into its
    // own space: pixel 400 of 800 is 0.5.
    float x = screen.x / s.x;
    float y = screen.y / s.y;
    if (alwaysVisable) {
        // The clamp acts on the bubble's origin: a fraction of 1.3 becomes 1, the screen's edge.
        x = std::clamp(x, 0.0f, 1.0f);
        y = std::clamp(y, 0.0f, 1.0f);
    }
    transform()->SetPosition(ui->ViewportToWorldPoint({x, y, 0.0f}));
    const engine::Vector3 local = transform()->localPosition();
    // Whole units, halves to the even one, so the text stays crisp.
    pos = engine::Vector3(std::nearbyint(local.x), std::nearbyint(local.y), std::nearbyint(local.z));
}

} // namespace game
