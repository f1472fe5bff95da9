#pragma once
// A flat sprite in the world, sized in world units.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/util/Math.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite; // named sprite; a backend decides how it looks
    Color color = Color::white();
    Vector2 size = Vector2::one();

    template <class V> void Fields(V& v) {
        Renderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("size", size);
    }
};

} // namespace engine
