/*
 * Keeps the value only as the foreground sprite's width, written by SetValue and read back by
 * Value; with MaxWidth 110, a value of 0.5 gives 55.
 */
#include "visuals/HPBarController.h"

#include <algorithm>

namespace game {

float HPBarController::Value() const {
    const engine::SpriteRenderer* s = foreground.get();
    if (!s || MaxWidth == 0) return 0.0f;
    return s->size.x / static_cast<float>(MaxWidth);
}

void HPBarController::SetValue(float value) {
    engine::SpriteRenderer* s = foreground.get();
    if (!s) return;
    s->size = engine::Vector2(std::max(0.0f, static_cast<float>(MaxWidth) * value), static_cast<float>(Height));
}

} // namespace game
