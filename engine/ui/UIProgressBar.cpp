/*
 * Keeps a clamped, optionally stepped value and shows it by filling or resizing the foreground
 * widget.
 */
#include "engine/ui/UIProgressBar.h"

#include <cmath>

#include "engine/ui/UIBasicSprite.h"

namespace engine {

void UIProgressBar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    // The steps include both ends: with 5 steps, 0.6 becomes 2.4, rounds to 2 and gives 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    // The widget is updated before listeners hear of the change.
    ForceUpdate();
    onChange.Raise();
}

void UIProgressBar::ForceUpdate() {
    UIWidget* fg = foregroundWidget.get();
    if (!fg) return;
    bool horizontal = fillDirection == UIProgressFill::LeftToRight || fillDirection == UIProgressFill::RightToLeft;
    bool inverted = fillDirection == UIProgressFill::RightToLeft || fillDirection == UIProgressFill::TopToBottom;
    if (auto* s = dynamic_cast<UIBasicSprite*>(fg); s && s->isFilled()) {
        s->fillDirection = horizontal ? UIFillDirection::Horizontal : UIFillDirection::Vertical;
        s->invert = inverted;
        s->fillAmount = value_;
        return;
    }
    // The full size is taken once, before the first resize; taken later, it would be an already
    // shortened size and the bar would keep shrinking.
    if (fullWidth_ < 0) {
        fullWidth_ = fg->width;
        fullHeight_ = fg->height;
    }
    if (horizontal) fg->width = static_cast<int>(std::lround(fullWidth_ * value_));
    else fg->height = static_cast<int>(std::lround(fullHeight_ * value_));
}

void UIProgressBar::Start() { ForceUpdate(); }

} // namespace engine
