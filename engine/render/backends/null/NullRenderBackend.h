/*
 * Ignores each frame; the render system's backend until another is set.
 */
#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    void Draw(const RenderSystem&) override {}
};

} // namespace engine
