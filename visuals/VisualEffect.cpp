/*
 * Plays a one-shot burst in the look of an element. Show sets the position and the radius, lets
 * the subclass pick the child for the element, and only then starts the effect, because the start
 * reads both the radius and the picked child. The burst ends itself: the tween's completion
 * switches its object off.
 */
#include "visuals/VisualEffect.h"

#include "engine/object/GameObject.h"
#include "engine/tween/Tweening.h"

namespace game {

void VisualEffect::Show(engine::Vector3 position, ElementType element, float aoe) {
    transform()->SetPosition(position);
    AOE = aoe;
    SwitchOnElement(element);
    StartEffect();
}

// The lift is added to the position the base has just set, so it does not build up over repeated
// showings: (3, 0, 5) ends at (3, 2, 5) each time. The burst is already running by then, but its
// tween changes only the scale.
void AOEOnKillVisualEffect::Show(engine::Vector3 position, ElementType element, float aoe) {
    VisualEffect::Show(position, element, aoe);
    transform()->SetPosition(transform()->position() + engine::Vector3(0, 2, 0));
}

void AOEOnKillVisualEffect::SwitchOnElement(ElementType element) {
    switch (element) {
    case ElementType::None: ActiveObject = NoneEffect; break;
    case ElementType::Air: ActiveObject = AirEffect; break;
    case ElementType::Fire: ActiveObject = FireEffect; break;
    case ElementType::Water: ActiveObject = WaterEffect; break;
    case ElementType::Earth: ActiveObject = EarthEffect; break;
    }
    // The last showing left this child at full size, so without the reset a reused burst would not
    // grow from nothing.
    if (engine::GameObject* active = ActiveObject.get()) active->transform().SetLocalScale(engine::Vector3::zero());
}

void AOEOnKillVisualEffect::StartEffect() {
    gameObject()->SetActive(true);
    engine::GameObject* active = ActiveObject.get();
    engine::Ref<AOEOnKillVisualEffect> self(this);
    if (!active) {
        // Without a look the burst still stays taken for its time.
        engine::Tweening::To<float>([] { return 0.0f; }, [](const float&) {}, 1.0f, Duration)
            .SetLink(*this)
            .OnComplete([self] {
                if (self) self->StopEffect();
            });
        return;
    }
    active->SetActive(true);
    // With an AOE of 3 the scale runs from (0, 0, 0) to (3, 0, 3). InOutBack overshoots at both
    // ends, so the size briefly passes 3 before it settles.
    engine::Tweening::Scale(active->transform(), engine::Vector3(AOE, 0, AOE), Duration)
        .SetEase(engine::Ease::InOutBack)
        .OnComplete([self] {
            if (self) self->StopEffect();
        });
}

// The child goes off as well as the object; otherwise it would show again beside another element's
// child at the next showing.
void AOEOnKillVisualEffect::StopEffect() {
    if (engine::GameObject* active = ActiveObject.get()) active->SetActive(false);
    gameObject()->SetActive(false);
}

} // namespace game
