#pragma once
// What draws the retained visual state: the render system hands it the frame
// in the Render hook. The null backend draws nothing (tests, tools, headless).
namespace engine {

class RenderSystem;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame of everything the render system lists.
    virtual void Draw(const RenderSystem& scene) = 0;
};

} // namespace engine
