/*
 * Turns pointer events into one of four states and writes that state's colour and sprite name
 * straight into the target widget. The event handlers, the enabling code and the setters all end
 * in SetState, which captures the widget's normal look before it first overwrites it. The click
 * being run is held in one pointer shared by all buttons, which also stops clicks from nesting.
 */
#include "engine/ui/UIButton.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISprite.h"

namespace engine {

namespace {
UIButton* g_current = nullptr;
}

UIButton* UIButton::current() { return g_current; }

UIWidget* UIButton::targetWidget() const {
    GameObject* go = tweenTarget ? tweenTarget.get() : gameObject();
    return go ? go->GetComponent<UIWidget>() : nullptr;
}

void UIButton::OnInit() {
    // The flag goes up even without a target widget, so a widget that turns up later is not
    // sampled and the default colour stays white until SetDefaultColor.
    initialised_ = true;
    if (UIWidget* w = targetWidget()) {
        defaultColor_ = w->color;
        if (auto* s = dynamic_cast<UISprite*>(w)) normalSprite_ = s->spriteName;
    }
}

Color UIButton::defaultColor() {
    EnsureInit();
    return defaultColor_;
}

void UIButton::SetDefaultColor(const Color& c) {
    EnsureInit();
    defaultColor_ = c;
    if (state_ == UIButtonState::Normal) SetState(UIButtonState::Normal);
}

const std::string& UIButton::normalSprite() {
    EnsureInit();
    return normalSprite_;
}

void UIButton::SetSprite(const std::string& spriteName) {
    EnsureInit();
    normalSprite_ = spriteName;
    if (state_ == UIButtonState::Normal) SetState(UIButtonState::Normal);
}

bool UIButton::isEnabled() const {
    if (!enabled()) return false;
    if (auto* col = GetComponent<Collider>()) return col->enabled();
    return true;
}

void UIButton::SetIsEnabled(bool value) {
    // Enabling a button that is already enabled must not reset its look, for instance from Pressed
    // to Normal.
    if (isEnabled() == value) return;
    if (auto* col = GetComponent<Collider>()) col->SetEnabled(value);
    else SetEnabled(value);
    SetState(value ? (IsHovered() ? UIButtonState::Hover : UIButtonState::Normal) : UIButtonState::Disabled);
}

void UIButton::SetState(UIButtonState s, bool) {
    EnsureInit();
    state_ = s;
    UIWidget* w = targetWidget();
    if (!w) return;
    // Starting from the normal sprite means that a state with no sprite of its own replaces the
    // sprite of the state before it.
    const std::string* sprite = &normalSprite_;
    switch (s) {
    case UIButtonState::Normal: w->color = defaultColor_; break;
    case UIButtonState::Hover:
        w->color = hover;
        if (!hoverSprite.empty()) sprite = &hoverSprite;
        break;
    case UIButtonState::Pressed:
        w->color = pressed;
        if (!pressedSprite.empty()) sprite = &pressedSprite;
        break;
    case UIButtonState::Disabled:
        w->color = disabledColor;
        if (!disabledSprite.empty()) sprite = &disabledSprite;
        break;
    }
    if (auto* sp = dynamic_cast<UISprite*>(w); sp && !sprite->empty()) sp->spriteName = *sprite;
}

bool UIButton::IsHovered() const { return gameObject() && UIInput::hoveredObject() == gameObject(); }

void UIButton::Start() { EnsureInit(); }

void UIButton::OnEnable() {
    // Until the normal look has been captured there is nothing to restore; later enables work the
    // state out afresh, since the pointer may have moved meanwhile.
    if (!initialised_) return;
    SetState(isEnabled() ? (IsHovered() ? UIButtonState::Hover : UIButtonState::Normal) : UIButtonState::Disabled);
}

void UIButton::OnHover(bool isOver) {
    if (!isEnabled()) return;
    SetState(isOver ? UIButtonState::Hover : UIButtonState::Normal);
}

void UIButton::OnPress(bool isPressed) {
    if (!isEnabled()) return;
    if (isPressed) SetState(UIButtonState::Pressed);
    else SetState(IsHovered() ? UIButtonState::Hover : UIButtonState::Normal);
}

void UIButton::OnClick() {
    if (g_current || !isEnabled()) return;
    // The destructor clears the pointer even when a handler throws; left set, it would make
    // OnClick refuse every later click.
    struct Mark {
        explicit Mark(UIButton* b) { g_current = b; }
        ~Mark() { g_current = nullptr; }
    } mark(this);
    onClick.Raise();
    UIActions::InvokeAll(onClickActions, gameObject());
}

void UIButton::OnDragOver(GameObject*) {
    if (isEnabled() && (dragHighlight || UIInput::pressedObject() == gameObject())) SetState(UIButtonState::Pressed);
}

void UIButton::OnDragOut(GameObject*) {
    // Sliding off its own press shows the normal look, and sliding back shows the pressed one
    // again through OnDragOver.
    if (isEnabled() && (dragHighlight || UIInput::pressedObject() == gameObject())) SetState(UIButtonState::Normal);
}

} // namespace engine
