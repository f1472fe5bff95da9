#pragma once
// A sprite bar whose width shows a value from 0 to 1: health and shields of the
// battle objects.
#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Math.h"

namespace game {

class HPBarController : public engine::Component {
public:
    bool RotateToCamera = false; // nothing reads it
    engine::Ref<engine::SpriteRenderer> foreground;
    engine::Ref<engine::GameObject> ProgressBar; // nothing reads it
    int32_t MaxWidth = 110;
    int32_t Height = 10;
    engine::Vector3 PosOffset; // nothing reads it

    // The bar's width over MaxWidth; 0 without a sprite.
    float Value() const;
    // Width MaxWidth times the value, never below 0 (above 1 the bar is wider than full).
    void SetValue(float value);

    template <class V> void Fields(V& v) {
        v("RotateToCamera", RotateToCamera);
        v("foreground", foreground);
        v("ProgressBar", ProgressBar);
        v("MaxWidth", MaxWidth);
        v("Height", Height);
        v("PosOffset", PosOffset);
    }
};

} // namespace game
