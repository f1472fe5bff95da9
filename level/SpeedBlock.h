#pragma once
// A speed zone on the path: every enemy unit inside moves at (1 + p) times its
// speed, and gets back exactly what the zone took when it leaves or starts
// dying. The tile view shows whether the zone is busy.
#include <vector>

#include "battle/IBaseControl.h"
#include "battle/IMovement.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "visuals/decoration/AnimatedDecoration.h"

namespace game {

class SpeedBlock : public engine::Component {
public:
    // p: negative brakes.
    float speedChangePercent = 0;
    engine::Ref<SpeedBlockVisualEffect> sbve;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTargetDie(IBaseControl* unitbase);
    void RemoveMovement(IMovement* movement);

    bool Tracks(const IMovement* movement) const;
    size_t TrackedCount() const { return tracked_.size(); }

    template <class V> void Fields(V& v) {
        v("speedChangePercent", speedChangePercent);
        v("sbve", sbve);
    }

private:
    struct Tracked {
        engine::Ref<IMovement> movement;
        engine::Ref<IBaseControl> control;
    };
    void Unhook(const engine::Ref<IBaseControl>& control);

    std::vector<Tracked> tracked_;
};

} // namespace game
