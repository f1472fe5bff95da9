#pragma once
// A tower's energy gauge: a bar that fills as the tower collects energy on its
// hits, and a glow that flashes once when the collected energy is paid out.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

class EnergyOnHitVisualEffect : public engine::Component {
public:
    static constexpr float kFullWidth = 4.0f;
    static constexpr float kHeight = 0.64f;
    static constexpr float kGlowHalfTime = 0.25f;

    engine::Ref<engine::SpriteRenderer> foreground;
    engine::Ref<engine::SpriteRenderer> glow;
    // The glow's flash while it runs (up and down); an inactive handle otherwise.
    engine::Tween tweener;

    // value 0 to 1 of a full bar; above 1 the bar stays full. A drop below the bar's width
    // flashes the glow unless a flash is running.
    void SetValue(float value);

    template <class V> void Fields(V& v) {
        v("foreground", foreground);
        v("glow", glow);
    }
};

} // namespace game
