#pragma once
// Text placed in the world (labels over units and towers).
#include <string>

#include "engine/object/Component.h"
#include "engine/util/Math.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;
    int fontSize = 0; // 0: the backend's default

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("characterSize", characterSize);
        v("fontSize", fontSize);
    }
};

} // namespace engine
