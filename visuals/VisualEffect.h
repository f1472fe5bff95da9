#pragma once
// One-shot effects shown at a point with an element and a radius, and the
// burst of an area-on-kill module, which grows flat to the radius and goes off.
#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class VisualEffect : public engine::Component {
public:
    bool InUse = false; // nothing reads or writes it
    float AOE = 0;      // radius of the current showing

    virtual void StartEffect() = 0;
    virtual void StopEffect() = 0;
    virtual void Show(engine::Vector3 position, ElementType element, float aoe);
    virtual void SwitchOnElement(ElementType element) = 0;

    template <class V> void Fields(V& v) { v("InUse", InUse); }
};

class AOEOnKillVisualEffect : public VisualEffect {
public:
    float Duration = 0; // seconds of the growth
    engine::Ref<engine::GameObject> FireEffect;
    engine::Ref<engine::GameObject> WaterEffect;
    engine::Ref<engine::GameObject> AirEffect;
    engine::Ref<engine::GameObject> EarthEffect;
    engine::Ref<engine::GameObject> NoneEffect;
    // The child of the current element.
    engine::Ref<engine::GameObject> ActiveObject;

    void StartEffect() override;
    void StopEffect() override;
    // As the base's, then 2 higher on the world y axis.
    void Show(engine::Vector3 position, ElementType element, float aoe) override;
    void SwitchOnElement(ElementType element) override;

    template <class V> void Fields(V& v) {
        VisualEffect::Fields(v);
        v("Duration", Duration);
        v("FireEffect", FireEffect);
        v("WaterEffect", WaterEffect);
        v("AirEffect", AirEffect);
        v("EarthEffect", EarthEffect);
        v("NoneEffect", NoneEffect);
    }
};

} // namespace game
