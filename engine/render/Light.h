/*
 * Describes a light as plain values that Fields passes to a visitor by name; the enable and
 * disable hooks handle its registration.
 */
#pragma once
// A light source; the views animate its intensity.
#include "engine/util/EnumNames.h"
#include <array>

#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// The names are listed by hand, so a new LightType value needs its own entry here.
template <> struct EnumNames<LightType> {
    static constexpr EnumName<LightType> values[] = {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}, {LightType::Spot, "Spot"}};
};

class Light : public Component {
public:
    LightType type = LightType::Point;
    float intensity = 1.0f;
    Color color = Color::white();
    float range = 10.0f;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("type", type);
        v("intensity", intensity);
        v("color", color);
        v("range", range);
    }
};

} // namespace engine
