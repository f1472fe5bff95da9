#pragma once
// The test unit's route recorder: samples its ground position (x, z) every
// `precision` seconds, keyed by path position (Speed x seconds since it set out).
#include <map>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace game {

class UnitForTesting : public engine::Component {
public:
    float precision = 0.1f;
    float StartTime = 0;
    float Speed = 1;
    // Shared by every instance; the last one created starts a new recording.
    static std::map<float, engine::Vector2> MapedPositions;
    engine::Vector2 position;
    float LastUpdate = 0;

    void Awake() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        v("precision", precision);
        v("StartTime", StartTime);
        v("Speed", Speed);
    }
};

// Length of the walk between two points over the navigation mesh, measured every physics step.
class DistanceCalculator : public engine::Component {
public:
    engine::Ref<engine::GameObject> StartPoint;
    engine::Ref<engine::GameObject> EndPoint;
    float Distance = 0;

    void FixedUpdate() override { CalculateDistance(); }
    void CalculateDistance();

    template <class V> void Fields(V& v) {
        v("StartPoint", StartPoint);
        v("EndPoint", EndPoint);
        v("Distance", Distance);
    }
};

} // namespace game
