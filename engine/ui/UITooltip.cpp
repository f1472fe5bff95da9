/*
 * Shows a tooltip at the mouse pointer and fades it in and out. Show passes the text to the
 * current tooltip, or to one it finds when there is none; SetText then makes that instance
 * current, fills the label, fits the background and places the whole. SetText only sets the alpha
 * to reach, and Update moves the applied alpha towards it. Empty text starts the fade out, during
 * which the label keeps its old words.
 */
#include "engine/ui/UITooltip.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace engine {

namespace {
Ref<UITooltip>& Current() {
    static Ref<UITooltip> current;
    return current;
}
} // namespace

UITooltip* UITooltip::current() { return Current().get(); }

void UITooltip::ClearCurrent() { Current().Reset(); }

bool UITooltip::isVisible() {
    UITooltip* t = current();
    // Goes by the target, not the alpha on screen, so it turns false as soon as a fade out begins.
    return t && t->target_ > 0.0f;
}

void UITooltip::Show(const std::string& tooltipText) {
    UITooltip* t = current();
    if (!t) t = FindObjectOfType<UITooltip>(true);
    if (t) t->SetText(tooltipText);
}

void UITooltip::Awake() {
    if (!uiCamera) uiCamera = UIRoot::Find(transform());
}

void UITooltip::Start() {
    CollectWidgets();
    pos = transform()->localPosition();
    if (!uiCamera) uiCamera = UIRoot::main();
    // If SetText has already run with some text, the target is 1 and the fade in is left alone.
    if (target_ <= 0.0f) SetAlpha(0.0f);
}

void UITooltip::CollectWidgets() {
    widgets.clear();
    for (UIWidget* w : GetComponentsInChildren<UIWidget>(true)) widgets.emplace_back(w);
}

void UITooltip::SetAlpha(float a) {
    current_ = a;
    for (const Ref<UIWidget>& w : widgets)
        if (UIWidget* widget = w.get()) widget->SetAlpha(a);
}

void UITooltip::SetText(const std::string& tooltipText) {
    if (widgets.empty()) CollectWidgets();
    UILabel* label = text.get();
    if (!label || tooltipText.empty()) {
        target_ = 0.0f;
        // Only the current tooltip may clear the shared reference; another one being emptied must
        // not drop it.
        if (Current().get() == this) ClearCurrent();
        return;
    }
    Current() = this;
    target_ = 1.0f;
    label->text = tooltipText;
    Vector2 printed = label->printedSize();
    Vector3 scale = label->transform()->localScale();
    // The printed size is in the label's own units, so its scale is applied before the
    // background's borders are added.
    size = Vector3(printed.x * scale.x, printed.y * scale.y, 0.0f);
    if (UISprite* bg = background.get()) {
        auto b = bg->border();
        size.x += static_cast<float>(b[0] + b[1]);
        size.y += static_cast<float>(b[2] + b[3]);
        bg->SetDimensions(Mathf::RoundToInt(size.x), Mathf::RoundToInt(size.y));
    }
    // At the pointer, kept inside the screen.
    UIRoot* root = uiCamera ? uiCamera.get() : UIRoot::Find(transform());
    if (!root) return;
    Vector2 screen = World::Of(*gameObject()).engine().System<InputSystem>().mousePosition();
    Vector2 p = root->ScreenToUI(screen);
    Vector2 half = root->activeSize() * 0.5f;
    // The limits treat p as the tooltip's top-left corner with y pointing up: with half.x 400 and
    // size.x 200, a pointer at 300 gives 200. The inner max and min keep each lower limit from
    // passing the upper one, which std::clamp requires; a tooltip larger than the screen then
    // keeps its left and top edges in view.
    p.x = std::clamp(p.x, -half.x, std::max(-half.x, half.x - size.x));
    p.y = std::clamp(p.y, std::min(half.y, -half.y + size.y), half.y);
    Vector3 world = root->UIToWorld(p);
    Transform* parent = transform()->parent();
    Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    pos = Vector3(std::round(local.x), std::round(local.y), 0.0f);
    transform()->SetLocalPosition(pos);
}

void UITooltip::Update() {
    // The exact comparison relies on MoveTowards landing on the target instead of stepping past
    // it.
    if (current_ == target_) return;
    float step = appearSpeed * World::Of(*gameObject()).engine().time().unscaledDeltaTime;
    SetAlpha(Mathf::MoveTowards(current_, target_, step));
}

void UITooltip::OnDestroy() {
    if (Current().get() == this) ClearCurrent();
}

} // namespace engine
