/*
 * Resizes the bar and, when the new width is below the one still shown, runs a glow sequence whose
 * handle in tweener holds off further flashes until it completes.
 */
#include "visuals/EnergyOnHitVisualEffect.h"

#include "engine/tween/Tweening.h"

namespace game {

void EnergyOnHitVisualEffect::SetValue(float value) {
    engine::SpriteRenderer* bar = foreground.get();
    if (!bar) return;
    engine::SpriteRenderer* flash = glow.get();
    if (flash && bar->size.x > value * kFullWidth && !tweener.IsActive()) {
        engine::Ref<EnergyOnHitVisualEffect> self(this);
        engine::Sequence s = engine::Tweening::NewSequence();
        s.Append(engine::Tweening::ColorTo(*flash, engine::Color(1, 1, 1, 1), kGlowHalfTime));
        s.Append(engine::Tweening::ColorTo(*flash, engine::Color(1, 1, 1, 0), kGlowHalfTime));
        s.SetLink(*flash).OnComplete([self] {
            if (self) self->tweener = engine::Tween();
        });
        tweener = s;
    }
    // This comes last because the check above needs the old width; 0.5 gives 2, 1.5 gives 4.
    bar->size = engine::Vector2(value > 1 ? kFullWidth : value * kFullWidth, kHeight);
}

} // namespace game
