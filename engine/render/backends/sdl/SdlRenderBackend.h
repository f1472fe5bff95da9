#pragma once
// The SDL2 backend: a resizable window drawn at the display's refresh rate,
// whose events feed the engine's input; and, in any mode, the same drawing
// into a software surface saved as PNG, with no display needed.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Engine;
class InputSystem;
class SdlCanvas;

class SdlRenderBackend final : public RenderBackend {
public:
    // Opens a window of the render system's screen size; none (and the reason logged) when
    // the video driver cannot make one.
    static std::unique_ptr<SdlRenderBackend> OpenWindow(Engine& engine, const std::string& title);
    ~SdlRenderBackend() override;

    void Draw(const RenderSystem& scene) override;

    // Hands the window's events since the last call to the input system and follows size
    // changes; false once the window has been asked to close.
    bool PumpEvents(InputSystem& input);
    // Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }

    // Draws the current frame of `engine` into a software surface of the render system's
    // size and writes it as PNG; false (and the reason logged) on failure.
    static bool SaveScreenshot(Engine& engine, const std::string& file);

private:
    SdlRenderBackend(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, bool vsync);
    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    bool vsync_;
};

} // namespace engine
