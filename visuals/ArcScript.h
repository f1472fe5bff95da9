#pragma once
// A scene decoration: a flickering electric arc between two fixed points, drawn
// like the disabler arcs but with four points that stop short of the finish.
#include <random>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/util/Math.h"

namespace game {

class ArcScript : public engine::Component {
public:
    engine::Vector3 startPosition;
    engine::Vector3 finishPosition;
    float height = 0;
    engine::Ref<engine::LineRenderer> lr;

    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("startPosition", startPosition);
        v("finishPosition", finishPosition);
        v("height", height);
        v("lr", lr);
    }

private:
    std::minstd_rand random_{7u}; // its own generator: decoration never changes the game's random sequence
};

} // namespace game
