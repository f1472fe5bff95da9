/*
 * Forwards reads and changes of the screen size to the current engine's render system; nothing is
 * stored here.
 */
#include "engine/render/Screen.h"

#include "engine/loop/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

int Screen::width() { return Engine::Current().System<RenderSystem>().screenWidth(); }

int Screen::height() { return Engine::Current().System<RenderSystem>().screenHeight(); }

void Screen::SetResolution(int width, int height) { Engine::Current().System<RenderSystem>().SetScreenSize(width, height); }

} // namespace engine
