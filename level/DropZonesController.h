#pragma once
// The holder of the level's build spots: it lists every spot below it for the
// path check and the builder, and spins the frames of the spots that are shown.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace game {

class DropArea;

class DropZonesController : public engine::Component {
public:
    // The newest holder of the battle scene.
    static engine::Ref<DropZonesController> Link;

    engine::Ref<engine::GameObject> DropAreaPanel;
    // Every spot active at creation, the pseudo spots included, in hierarchy order.
    std::vector<engine::Ref<DropArea>> dropAreaList;
    // Spin of frame sprite j, in degrees per second of real time.
    std::vector<engine::Vector3> RotationSpeed{engine::Vector3(0, 0, 0), engine::Vector3(0, 0, -100)};
    bool isShow = false;

    // Shows the objects of every available spot; while they are shown, hides them instead.
    void ShowAvaleble();
    // Hides the objects of every spot.
    void Hide();

    void Awake() override;
    void OnDestroy() override;
    // Spins on real time, so the frames turn while the game is paused.
    void Update() override;

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
