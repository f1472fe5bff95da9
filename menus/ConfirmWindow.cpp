/*
 * Turns a broadcast message and optional action into a dialog. Awake subscribes ShowConfirm, which
 * arranges the buttons, stores the action and opens the window; both button handlers end in Hide,
 * which drops the action.
 */
#include "menus/ConfirmWindow.h"

#include <utility>

#include "core/GameEvents.h"
#include "core/Messenger.h"

namespace game {

void ConfirmWindow::Awake() {
    Messenger<ConfirmAction, std::string>::AddListener(GameEvents::ShowConfirmWindow,
                                                       {this, &ConfirmWindow::ShowConfirm});
    subscribed_ = true;
    // Hiding leaves the listener registered, so a later broadcast can open the inactive window.
    Hide();
}

void ConfirmWindow::OnDestroy() {
    if (!subscribed_) return;
    Messenger<ConfirmAction, std::string>::RemoveListener(GameEvents::ShowConfirmWindow,
                                                          {this, &ConfirmWindow::ShowConfirm});
    subscribed_ = false;
}

void ConfirmWindow::ShowConfirm(ConfirmAction action, std::string message) {
    // Taken before the action is moved into its field below.
    const bool withAction = static_cast<bool>(action);
    if (engine::GameObject* cancel = negativButton.get()) cancel->SetActive(withAction);
    if (engine::Transform* confirm = positivButton.get()) {
        engine::Vector3 at = confirm->localPosition();
        // Only x changes, to -192 beside a cancel button or 0 alone; y and z keep their layout
        // values.
        at.x = withAction ? ConfirmXWithCancel : ConfirmXAlone;
        confirm->SetLocalPosition(at);
    }
    if (engine::UILabel* label = messageLabel.get()) label->text = std::move(message);
    confirmAction = std::move(action);
    Show();
}

void ConfirmWindow::ConfirmClick() {
    // A copy runs: the action may replace the remembered one while it runs.
    if (ConfirmAction action = confirmAction) action();
    Hide();
}

void ConfirmWindow::CloseClick() {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("bubble_red_tap"), 0.2f,
                                             MessengerMode::DONT_REQUIRE_LISTENER);
    Hide();
}

void ConfirmWindow::Show() { gameObject()->SetActive(true); }

void ConfirmWindow::Hide() {
    // Clearing it releases whatever the action captured.
    confirmAction = nullptr;
    gameObject()->SetActive(false);
}

} // namespace game
