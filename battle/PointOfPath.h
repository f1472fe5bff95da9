#pragma once
// A gate node of the level: a path-following unit that passes it has its route
// issued again at the end of the frame, or, while the gate is closed, once it opens.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace game {

class IMovement;

class PointOfPath : public engine::Component {
public:
    // The gate is closed.
    bool WaitClick = false;
    std::vector<engine::Ref<IMovement>> movementList;

    void OpenGate() { WaitClick = false; }
    void CloseGate() { WaitClick = true; }
    // A random point of the box collider's horizontal rectangle, else the node's position.
    engine::Vector3 GetRandomPoint() const;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class V> void Fields(V& v) { v("WaitClick", WaitClick); }

protected:
    virtual engine::Routine ContinuePath(engine::Ref<IMovement> movement);
};

} // namespace game
