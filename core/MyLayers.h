#pragma once
// Physics layer numbers of the game.
namespace game {

struct MyLayers {
    static constexpr int DEFAULT_LAYER = 0;
    static constexpr int IGNORE_LAYER = 2;
    static constexpr int UI_LAYER = 5;
    static constexpr int BOUNDARIES_LAYER = 8;
    static constexpr int UNITS_LAYER = 9;
    static constexpr int BG_LAYER = 10;
    static constexpr int PROJECTILES_LAYER = 11;
    static constexpr int VISUAL_COLLIDER_LAYER = 12;
    static constexpr int UI3D = 13;
    // Area queries for battle units look at the units layer alone.
    static constexpr int UNITS_MASK = 1 << UNITS_LAYER;
};

} // namespace game
