/*
 * Replaces the base button's visual states with a plain size change and adds a click sound. The
 * button counts as enabled when the component flag is on and, if the object has a collider, that
 * is on too; the drag and click handlers ask isEnabled first. State changes end in SetState, which
 * initialises on demand and records the state before scaling.
 */
#include "menus/SimpleButton.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISprite.h"

namespace game {

using engine::UIButtonState;

void SimpleButton::OnInit() {
    engine::UIButton::OnInit();
    mSprite = dynamic_cast<engine::UISprite*>(targetWidget());
    if (mSprite) mNormalSprite = mSprite->spriteName;
}

bool SimpleButton::isEnabled() const {
    if (!enabled()) return false;
    if (auto* col = GetComponent<engine::Collider>()) return col->enabled();
    return true;
}

void SimpleButton::SetIsEnabled(bool value) {
    if (isEnabled() == value) return;
    if (auto* col = GetComponent<engine::Collider>()) {
        col->SetEnabled(value);
        // Other buttons on the same object share this collider, so their states are changed too.
        // SetEnabled isn't called here, and the component flag stays as it was.
        for (auto* b : gameObject()->GetComponents<engine::UIButton>())
            b->SetState(value ? UIButtonState::Normal : UIButtonState::Disabled, false);
    } else {
        SetEnabled(value);
    }
}

void SimpleButton::OnEnable() {
    if (!isEnabled()) {
        SetState(UIButtonState::Disabled, true);
        return;
    }
    if (initialised() && engine::UIInput::hoveredObject() == gameObject()) SetState(UIButtonState::Hover, true);
}

void SimpleButton::OnDragOver(engine::GameObject* dragged) {
    if (isEnabled() && (dragHighlight || engine::UIInput::pressedObject() == gameObject()))
        engine::UIButton::OnDragOver(dragged);
}

void SimpleButton::OnDragOut(engine::GameObject* dragged) {
    if (isEnabled() && (dragHighlight || engine::UIInput::pressedObject() == gameObject()))
        engine::UIButton::OnDragOut(dragged);
}

void SimpleButton::SetState(UIButtonState state, bool) {
    // OnInit finds mSprite, without which the scaling below is skipped.
    if (!initialised()) OnInit();
    // The base's colour and sprite swap is left out on purpose.
    simpleState_ = state;
    if (!mSprite) return;
    // Any state but a scaled press sets the scale to 1, whatever the object had before.
    const float scale = state == UIButtonState::Pressed && needToScaleOnClick ? PressedScale : 1.0f;
    gameObject()->transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

void SimpleButton::OnClick() {
    if (current() || !isEnabled()) return;
    const int button = engine::UIInput::currentButton();
    // Returns before the base call, so these clicks neither act nor play the sound.
    if (button == 1 || button == 2) return;
    engine::UIButton::OnClick();
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, sounName, 0.2f,
                                             MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game
