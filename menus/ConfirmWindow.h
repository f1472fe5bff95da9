#pragma once
// The menu's shared message and confirmation dialog, opened by
// "show_confirm_window" with an operation (or none) and a localised message.
// With an operation it offers confirm and cancel; without one a single
// centred confirm button closes it.
#include <functional>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/ui/UILabel.h"
#include "menus/PanelView.h"

namespace game {

// The argument of "show_confirm_window": what confirming does, or empty for a plain message.
using ConfirmAction = std::function<void()>;

class ConfirmWindow : public PanelView {
public:
    // The confirm button's local x with and without a cancel button beside it.
    static constexpr float ConfirmXWithCancel = -192.0f;
    static constexpr float ConfirmXAlone = 0.0f;

    engine::Ref<engine::UILabel> messageLabel;
    engine::Ref<engine::GameObject> negativButton;
    engine::Ref<engine::Transform> positivButton;
    ConfirmAction confirmAction;

    void ShowConfirm(ConfirmAction action, std::string message);
    // Bound to the dialog's buttons.
    void ConfirmClick();
    void CloseClick();

    void Show() override;
    void Hide() override;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("messageLabel", messageLabel);
        v("negativButton", negativButton);
        v("positivButton", positivButton);
    }

private:
    bool subscribed_ = false;
};

} // namespace game
