#include "app/FrameLoop.h"

#include <chrono>

#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"

namespace app {

int64_t RunFrames(engine::Engine& eng, const Options& opt, engine::SdlRenderBackend* window,
                  const std::atomic<bool>& stop) {
    const float fixedDt = 1.0f / 60.0f;
    // Headless runs step by the fixed delta; a window steps by the real time between frames.
    const bool realTime = window && !opt.fixedDt;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    int64_t frames = 0;
    while (!stop && !eng.quitRequested()) {
        if (opt.frames && frames >= *opt.frames) break;
        if (window && !window->PumpEvents(eng.System<engine::InputSystem>())) break;
        float dt = fixedDt;
        if (realTime) {
            Clock::time_point now = Clock::now();
            dt = frames == 0 ? fixedDt : std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (opt.seconds && eng.time().realtimeSinceStartup + dt * 0.5 >= *opt.seconds) break;
        eng.Step(dt);
        ++frames;
        // Until the menus take Escape over, it leaves the game.
        if (eng.System<engine::InputSystem>().GetKeyDown(engine::KeyCode::Escape)) break;
        // Without vsync a window would spin: hold it near 60 frames a second.
        if (window && !window->vsync()) {
            float spent = std::chrono::duration<float>(Clock::now() - last).count();
            if (realTime && spent < fixedDt) SDL_Delay(static_cast<Uint32>((fixedDt - spent) * 1000.0f));
            else if (!realTime) SDL_Delay(static_cast<Uint32>(fixedDt * 1000.0f));
        }
    }
    return frames;
}

} // namespace app
