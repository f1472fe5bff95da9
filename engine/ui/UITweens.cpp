/*
 * Turns a UI property into a tween through a getter and a setter that share a Ref to the
 * component. Each lambda tests the Ref on each call, so once the target is gone reads give a
 * default value and writes do nothing. The link then ties the tween to the component before it is
 * returned.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/Tweening.h"
#include "engine/ui/UIBasicSprite.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"

namespace engine {

// Writes the whole colour, alpha included, so running it together with Alpha on the same widget
// makes the two overwrite each other's alpha.
Tween UITweens::ColorTo(UIWidget& widget, const Color& color, float duration) {
    Ref<UIWidget> w(widget);
    Tween t = Tweening::To<Color>([w] { return w ? w->color : Color(); },
                                  [w](const Color& c) { if (w) w->color = c; }, color, duration);
    t.SetLink(widget);
    return t;
}

Tween UITweens::Alpha(UIWidget& widget, float alpha, float duration) {
    Ref<UIWidget> w(widget);
    Tween t = Tweening::To<float>([w] { return w ? w->alpha() : 0.0f; },
                                  [w](const float& a) { if (w) w->SetAlpha(a); }, alpha, duration);
    t.SetLink(widget);
    return t;
}

// Changes the panel's own factor in UIWidget::finalAlpha, so widgets below fade while their
// colours stay as they are.
Tween UITweens::Alpha(UIPanel& panel, float alpha, float duration) {
    Ref<UIPanel> p(panel);
    Tween t = Tweening::To<float>([p] { return p ? p->alpha : 0.0f; },
                                  [p](const float& a) { if (p) p->alpha = a; }, alpha, duration);
    t.SetLink(panel);
    return t;
}

Tween UITweens::FillAmount(UIBasicSprite& sprite, float fill, float duration) {
    Ref<UIBasicSprite> s(sprite);
    Tween t = Tweening::To<float>([s] { return s ? s->fillAmount : 0.0f; },
                                  [s](const float& f) { if (s) s->SetFillAmount(f); }, fill, duration);
    t.SetLink(sprite);
    return t;
}

Tween UITweens::Value(UIProgressBar& bar, float value, float duration) {
    Ref<UIProgressBar> b(bar);
    Tween t = Tweening::To<float>([b] { return b ? b->value() : 0.0f; },
                                  [b](const float& v) { if (b) b->SetValue(v); }, value, duration);
    t.SetLink(bar);
    return t;
}

} // namespace engine
