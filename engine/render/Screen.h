#pragma once
// The size of the screen (window or headless surface) in pixels, for the current engine.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);
};

} // namespace engine
