#pragma once
// A flat sprite in the world, sized in world units and facing the screen. The
// pivot is the point of the sprite that sits on the object's position, (0, 0)
// its bottom-left and (1, 1) its top-right corner: a bar with its pivot on the
// left edge shrinks towards that edge. fillAmount shows that share of the
// sprite from its left edge (from its right with fillOrigin 1).
#include <string>

#include "engine/render/Renderer.h"
#include "engine/util/Math.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite; // named sprite; a backend decides how it looks
    Color color = Color::white();
    Vector2 size = Vector2::one();
    Vector2 pivot{0.5f, 0.5f};
    float fillAmount = 1.0f;
    int fillOrigin = 0; // 0 left, 1 right

    // The drawn rectangle in the sprite's own units relative to its position: x, y of the
    // bottom-left corner, width, height (the fill applied).
    struct Rect {
        float x, y, width, height;
    };
    Rect DrawnRect() const {
        float fill = fillAmount < 0.0f ? 0.0f : (fillAmount > 1.0f ? 1.0f : fillAmount);
        float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
        float w = size.x * fill;
        if (fillOrigin == 1) x0 += size.x - w;
        return {x0, y0, w, size.y};
    }

    template <class V> void Fields(V& v) {
        Renderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("size", size);
        v("pivot", pivot);
        v("fillAmount", fillAmount);
        v("fillOrigin", fillOrigin);
    }
};

} // namespace engine
