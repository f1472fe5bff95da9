/*
 * Owns the SDL window and its renderer, draws the model into them through DrawFrame, and turns SDL
 * events into the engine's keys, buttons and points. OpenWindow builds everything in stages and
 * undoes the earlier ones when a later one fails; the destructor releases them in reverse. The
 * renderer's output size goes to RenderSystem at opening and on each size change, so the model's
 * screen follows the window. SaveScreenshot uses none of this state and draws through a temporary
 * canvas over a surface in memory.
 */
#include "engine/render/backends/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backends/sdl/SdlCanvas.h"
#include "engine/render/backends/sdl/SdlFrameDrawer.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// KeyCode must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive: SDLK_c is 2 past SDLK_a
// and gives KeyCode::A + 2. A key not covered here gives None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
    }
}

// SDL's buttons to the game's: 0 left, 1 right, 2 middle.
int MapButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // PumpEvents skips negative results, so extra mouse buttons never reach the input system.
    default: return -1;
    }
}

} // namespace

SdlRenderBackend::SdlRenderBackend(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, bool vsync)
    : engine_(engine), window_(window), renderer_(renderer), canvas_(std::make_unique<SdlCanvas>(renderer)),
      vsync_(vsync) {}

SdlRenderBackend::~SdlRenderBackend() {
    // The canvas was built on the renderer, so it goes first. Left to member destruction it would
    // outlive the renderer, since members are destroyed after this body.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Pairs with the SDL_InitSubSystem call in OpenWindow. SDL counts these calls, so video stays
    // up for another user that also initialized it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::OpenWindow(Engine& engine, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("render: SDL video unavailable: ", SDL_GetError());
        return nullptr;
    }
    RenderSystem& rs = engine.System<RenderSystem>();
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          rs.screenWidth(), rs.screenHeight(), SDL_WINDOW_RESIZABLE);
    if (!window) {
        Log::Warning("render: cannot open a window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool vsync = true;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back from an accelerated renderer with vsync, to any renderer offering vsync, to
    // software drawing without it.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        vsync = false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Warning("render: cannot draw into the window: ", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info;
    // SDL may hand out a renderer without the requested vsync, so the flag is checked against what
    // was really made. If the query fails, the value from the fallback chain stands.
    if (SDL_GetRendererInfo(renderer, &info) == 0) vsync = vsync && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The window may not get the size that was asked for, so the real output size is reported
    // back.
    rs.SetScreenSize(w, h);
    // The constructor is private, so make_unique cannot reach it. From here on the object owns the
    // window and the renderer.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(engine, window, renderer, vsync));
}

void SdlRenderBackend::Draw(const RenderSystem& scene) {
    DrawFrame(*canvas_, engine_, scene);
    SDL_RenderPresent(renderer_);
}

bool SdlRenderBackend::PumpEvents(InputSystem& input) {
    bool open = true;
    int h = canvas_->height();
    // SDL counts y down from the top, the engine up from the bottom: at height 720, y 700 becomes
    // 20. The height is captured by reference, so events that follow a resize in the same queue
    // are flipped with the new height.
    auto point = [&h](int x, int y) { return Vector2(static_cast<float>(x), static_cast<float>(h - y)); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        // A close request is only noted; the loop still drains the queue, so input that arrived
        // with it is delivered.
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                engine_.System<RenderSystem>().SetScreenSize(w, h);
            }
            break;
        case SDL_MOUSEMOTION: input.QueueMouseMove(point(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int b = MapButton(e.button.button); b >= 0)
                input.QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, point(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: input.QueueScroll(static_cast<float>(e.wheel.y)); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeats of a held key are dropped, so one press queues a single key-down.
            if (!e.key.repeat)
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        default: break;
        }
    }
    return open;
}

bool SdlRenderBackend::SaveScreenshot(Engine& engine, const std::string& file) {
    RenderSystem& rs = engine.System<RenderSystem>();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, rs.screenWidth(), rs.screenHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("screenshot: cannot make a surface: ", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("screenshot: cannot draw into a surface: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    {
        // The inner block ends the canvas's life before its renderer is destroyed below.
        SdlCanvas canvas(renderer);
        DrawFrame(canvas, engine, rs);
        // Presenting completes any drawing the renderer still holds back, so the surface has the
        // whole frame before it is saved.
        SDL_RenderPresent(renderer);
    }
    // The software renderer draws into the surface without owning it, so the pixels remain for the
    // PNG and the surface is freed separately.
    SDL_DestroyRenderer(renderer);
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Log::Error("screenshot: cannot write '", file, "': ", IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
