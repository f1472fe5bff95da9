#pragma once
// The laser tower: the hit lands inside the attack start, then a beam is held
// on the target for one attack delay with a looping sound. A laser that gains
// an area becomes a dish that strikes from the sky.
#include <vector>

#include "visuals/TowerVisual.h"

namespace game {

class LaserTowerVisual : public TowerVisual {
public:
    // Extra distance beyond the gun's range before the beam breaks.
    static constexpr float BreakRange = 1.0f;
    // Height above the target the dish's strike comes from.
    static constexpr float kSkyHeight = 150.0f;
    static constexpr const char* kLoopSound = "lightning_loop";

    // Indexed by ElementType.
    std::vector<engine::Ref<engine::GameObject>> LaserStart;
    std::vector<engine::Ref<engine::GameObject>> LaserEnd;
    std::vector<engine::Ref<engine::GameObject>> LaserRender;
    std::vector<engine::Ref<engine::GameObject>> LaserDestruction;
    engine::Ref<engine::GameObject> ActiveLaserStart;
    engine::Ref<engine::GameObject> ActiveLaserEnd;
    engine::Ref<engine::GameObject> RadarDishModel;
    float shotDuration = 0;
    engine::Ref<ITarget> tempTarget;

    void Start() override;
    void Update() override;
    // A beam cut off by the view's end still stops its loop sound.
    void OnDestroy() override;
    void OnLevelUpEvent() override;
    void DrawShot();
    void PlaySound();

    template <class V> void Fields(V& v) {
        TowerVisual::Fields(v);
        v("LaserStart", LaserStart);
        v("LaserEnd", LaserEnd);
        v("LaserRender", LaserRender);
        v("LaserDestruction", LaserDestruction);
        v("RadarDishModel", RadarDishModel);
    }

protected:
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;

private:
    void ShowBeam(bool show);
    void StopLoopSound();
    // The dish model and its sky strike, once the laser has an area.
    void BecomeDish();
    IAttackerInfo* FirstGun();
};

} // namespace game
