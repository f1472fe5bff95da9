#pragma once
// Tweens of UI values, made through Tweening::To and linked to their widget or
// panel (destroying it kills the tween). Menus fade in unscaled time:
//     UITweens::Alpha(*menu, 0.0f, 0.3f).SetUnscaled().OnComplete(hide);
#include "engine/tween/Tween.h"
#include "engine/util/Math.h"

namespace engine {

class UIBasicSprite;
class UIPanel;
class UIProgressBar;
class UIWidget;

class UITweens {
public:
    static Tween ColorTo(UIWidget& widget, const Color& color, float duration);
    static Tween Alpha(UIWidget& widget, float alpha, float duration);
    static Tween Alpha(UIPanel& panel, float alpha, float duration);
    static Tween FillAmount(UIBasicSprite& sprite, float fill, float duration);
    static Tween Value(UIProgressBar& bar, float value, float duration);
};

} // namespace engine
