#pragma once
// The game's button: plays its sound on each click and shrinks a little while
// pressed; its colour and sprite never change with its state.
#include <string>

#include "engine/ui/UIButton.h"

namespace engine {
class UISprite;
}

namespace game {

class SimpleButton : public engine::UIButton {
public:
    static constexpr float PressedScale = 0.9f;

    std::string sounName = "button";
    bool needToScaleOnClick = true;

    bool isEnabled() const override;
    void SetIsEnabled(bool value) override;
    void SetState(engine::UIButtonState state, bool immediate = true) override;
    // Sprite swaps are not this button's business.
    void SetSprite(const std::string&) override {}
    engine::UIButtonState simpleState() const { return simpleState_; }

    void OnEnable() override;
    void OnClick() override;
    void OnDragOver(engine::GameObject* dragged) override;
    void OnDragOut(engine::GameObject* dragged) override;

    template <class V> void Fields(V& v) {
        engine::UIButton::Fields(v);
        v("sounName", sounName);
        v("needToScaleOnClick", needToScaleOnClick);
    }

protected:
    void OnInit() override;

private:
    engine::UISprite* mSprite = nullptr;
    std::string mNormalSprite;
    engine::UIButtonState simpleState_ = engine::UIButtonState::Normal;
};

} // namespace game
