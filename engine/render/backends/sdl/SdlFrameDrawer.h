#pragma once
// Draws one frame of the retained model onto a canvas: the world through each
// enabled camera that does not look at the UI layer, in depth order (shapes as
// flat-shaded polygons, lines, particles, world text and sprites, painted by
// sorting order, then far to near), the UI in its draw order, and then the
// cameras that look at the UI layer (3D models in the UI). Only the first
// camera clears the screen.
// A debug-quality picture of the model, not an art pipeline.
namespace engine {

class Engine;
class RenderSystem;
class SdlCanvas;

void DrawFrame(SdlCanvas& canvas, Engine& engine, const RenderSystem& scene);

} // namespace engine
