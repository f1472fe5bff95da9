#pragma once
// Draws one frame of the retained model onto a canvas: the world through the
// main camera (shapes as flat-shaded polygons, lines, particles, world text
// and sprites, painted far to near), then the UI on top in its draw order.
// A debug-quality picture of the model, not an art pipeline.
namespace engine {

class Engine;
class RenderSystem;
class SdlCanvas;

void DrawFrame(SdlCanvas& canvas, Engine& engine, const RenderSystem& scene);

} // namespace engine
