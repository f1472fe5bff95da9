#pragma once
// A clickable control: its target widget (the widget on tweenTarget, this
// object by default) takes the colour, and for a sprite the sprite name, of
// the state it is in: normal, hover, pressed or disabled. A click raises
// onClick and runs onClickActions while the button is enabled. With a
// collider on its object, enabling and disabling the button switches the
// collider, so a disabled button lets taps through; without one it switches
// this component, and a disabled button takes the tap and does nothing.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIAction.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"

namespace engine {

class UIWidget;

enum class UIButtonState { Normal, Hover, Pressed, Disabled };

template <> struct EnumNames<UIButtonState> {
    static constexpr EnumName<UIButtonState> values[] = {{UIButtonState::Normal, "Normal"},
                                                         {UIButtonState::Hover, "Hover"},
                                                         {UIButtonState::Pressed, "Pressed"},
                                                         {UIButtonState::Disabled, "Disabled"}};
};

class UIButton : public Component, public IUIEventHandler {
public:
    Ref<GameObject> tweenTarget;
    Color hover = Color(225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f);
    Color pressed = Color(183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f);
    Color disabledColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    std::string hoverSprite, pressedSprite, disabledSprite; // empty: keep the normal sprite
    // Show the pressed look while a drag passes over this button (not only its own press).
    bool dragHighlight = false;

    Event<> onClick;
    std::vector<UIAction> onClickActions;

    // The button whose click is being run, or none.
    static UIButton* current();

    virtual bool isEnabled() const;
    virtual void SetIsEnabled(bool value);
    UIButtonState state() const { return state_; }
    virtual void SetState(UIButtonState state, bool immediate = true);

    // The normal look, taken from the target widget the first time it is needed.
    Color defaultColor();
    void SetDefaultColor(const Color& c);
    const std::string& normalSprite();
    // Sets the normal sprite (and shows it when the button is in its normal state).
    virtual void SetSprite(const std::string& spriteName);
    UIWidget* targetWidget() const;

    void Start() override;
    void OnEnable() override;

    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    void OnClick() override;
    void OnDragOver(GameObject* dragged) override;
    void OnDragOut(GameObject* dragged) override;

    template <class V> void Fields(V& v) {
        v("tweenTarget", tweenTarget);
        v("hover", hover);
        v("pressed", pressed);
        v("disabledColor", disabledColor);
        v("hoverSprite", hoverSprite);
        v("pressedSprite", pressedSprite);
        v("disabledSprite", disabledSprite);
        v("dragHighlight", dragHighlight);
        v("onClickActions", onClickActions);
    }

protected:
    // Takes the normal look from the target widget, once.
    virtual void OnInit();
    bool initialised() const { return initialised_; }

private:
    void EnsureInit() {
        if (!initialised_) OnInit();
    }
    bool IsHovered() const;

    UIButtonState state_ = UIButtonState::Normal;
    bool initialised_ = false;
    Color defaultColor_ = Color::white();
    std::string normalSprite_;
};

} // namespace engine
