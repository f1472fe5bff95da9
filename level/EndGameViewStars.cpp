/*
 * Greys the star slots, then lights the earned ones with staggered tweens.
 */
#include "level/EndGameViewStars.h"

#include "engine/object/Transform.h"
#include "engine/tween/Tweening.h"

namespace game {

void EndGameViewStars::Reset() {
    count_ = 0;
    for (const auto& s : stars) {
        engine::UISprite* star = s.get();
        if (!star) continue;
        star->color = emptyColor;
        star->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void EndGameViewStars::SetStars(int count) {
    count_ = count;
    // A count above the number of slots lights them all; an empty slot is skipped but keeps its
    // place in the timing.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        engine::UISprite* star = stars[static_cast<size_t>(i)].get();
        if (!star) continue;
        engine::Ref<engine::UISprite> ref(star);
        const engine::Color lit = earnedColor;
        // Colour and enlargement wait for OnStart, so a star stays grey through its delay. At the
        // default interval slot 2 waits 2 * 0.35 = 0.7 seconds.
        engine::Tweening::Scale(*star->transform(), 1.0f, 0.3f)
            .SetDelay(interval * static_cast<float>(i))
            .SetUnscaled()
            .OnStart([ref, lit] {
                if (!ref) return;
                ref->color = lit;
                ref->transform()->SetLocalScale(engine::Vector3(1.5f, 1.5f, 1.5f));
            });
    }
}

} // namespace game
