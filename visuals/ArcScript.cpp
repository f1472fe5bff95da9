/*
 * Shapes a line into an arc once at start, then makes it flicker by changing its widths, texture
 * offset and end colours each frame.
 */
#include "visuals/ArcScript.h"

#include "engine/loop/Time.h"

namespace game {

void ArcScript::Start() {
    engine::LineRenderer* line = lr.get();
    if (!line) return;
    const engine::Vector3 control = (startPosition + finishPosition) * 0.5f + engine::Vector3::up() * height;
    line->SetPositionCount(4);
    for (int i = 0; i < 4; ++i) {
        // The curve is sampled at t = 0, 0.3, 0.6 and 0.9; at 0.9 the start, control and finish
        // weigh 0.01, 0.18 and 0.81.
        const float t = 0.3f * static_cast<float>(i);
        const float u = 1.0f - t;
        line->SetPosition(i, startPosition * (u * u) + control * (2.0f * t * u) + finishPosition * (t * t));
    }
    // The texture repeats once per 0.3 units of straight distance, so ends 3 units apart give 10
    // repeats.
    if (const auto& material = line->sharedMaterial())
        material->SetMainTextureScale(
            engine::Vector2(engine::Vector3::Distance(startPosition, finishPosition) / 0.3f, 1.0f));
}

void ArcScript::Update() {
    engine::LineRenderer* line = lr.get();
    if (!line) return;
    std::uniform_real_distribution<float> width(0.1f, 0.9f);
    line->endWidth = width(random_);
    line->startWidth = width(random_);
    if (const auto& material = line->sharedMaterial()) {
        engine::Vector2 offset = material->mainTextureOffset();
        offset.x -= engine::Time::deltaTime();
        material->SetMainTextureOffset(offset);
    }
    // Any colour other than red turns red first, then alternates with white.
    line->startColor = line->startColor == engine::Color::red() ? engine::Color::white() : engine::Color::red();
    line->endColor = line->endColor == engine::Color::green() ? engine::Color::white() : engine::Color::green();
}

} // namespace game
