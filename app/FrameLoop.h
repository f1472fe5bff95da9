#pragma once
// The game's frame loop: steps the engine until a flag's limit is reached,
// the game asks to quit, the window closes, a signal arrives or Escape is
// pressed.
#include <atomic>
#include <cstdint>

#include "app/Options.h"

namespace engine {
class Engine;
class SdlRenderBackend;
} // namespace engine

namespace app {

// `window` is null for a headless run; `stop` is set by the signal handlers. Returns the frames run.
int64_t RunFrames(engine::Engine& eng, const Options& opt, engine::SdlRenderBackend* window,
                  const std::atomic<bool>& stop);

} // namespace app
