#pragma once
// The view of the pooled enemy unit: one model per kind of enemy, picked at
// every spawn, the element shield with its bar (black while the unit cannot be
// attacked), the limited hit flash, and the death effect that ends the death one
// second later. It stays subscribed across the unit's pooled lives.
#include "battle/UnitTarget.h"
#include "core/GameEnums.h"
#include "visuals/UnitModelData.h"
#include "visuals/UnitVisual.h"

namespace game {

class DefaultUnitVisual : public UnitVisual {
public:
    static constexpr float kDieTime = 1.0f;

    engine::Ref<engine::GameObject> FireShield, WaterShield, EarthShield, AirShield;
    engine::Ref<engine::GameObject> BlackShield;
    engine::Ref<engine::GameObject> CurrentShield;
    engine::Ref<engine::Transform> HpCanvas;
    engine::Ref<HPBarController> ShieldBar;
    engine::Ref<engine::GameObject> dieObject;
    engine::Ref<UnitModelData> DefaultModel, BigBossModel, SmallBossModel, FastBossModel, FastModel, Default2Model,
        SemiFastModel, LaserResistModel, RocketDisabler, HydraModel, MinionModel, TowerDisabler, Paladin;
    engine::Ref<UnitModelData> CurrentModelData;
    // The colours of the element parts, one per element.
    std::shared_ptr<engine::Material> NoneMark, FireMark, WaterMark, EarthMark, AirMark;

    // Called by the unit at the start of every spawn: shows the kind's model and sizes the bars.
    void ActivateModel(ModelEnum model);

    void SetShield(engine::GameObject* shield);
    void SetShield(ElementType element);
    // Paints the current model's element parts in the unit's element colour.
    void ShowElement();

    // A slow on the unit tints its current model until that slow ends.
    void AddEffect(Buff* buff) override;

    template <class V> void Fields(V& v) {
        UnitVisual::Fields(v);
        v("FireShield", FireShield);
        v("WaterShield", WaterShield);
        v("EarthShield", EarthShield);
        v("AirShield", AirShield);
        v("BlackShield", BlackShield);
        v("HpCanvas", HpCanvas);
        v("ShieldBar", ShieldBar);
        v("dieObject", dieObject);
        v("DefaultModel", DefaultModel);
        v("BigBossModel", BigBossModel);
        v("SmallBossModel", SmallBossModel);
        v("FastBossModel", FastBossModel);
        v("FastModel", FastModel);
        v("Default2Model", Default2Model);
        v("SemiFastModel", SemiFastModel);
        v("LaserResistModel", LaserResistModel);
        v("RocketDisabler", RocketDisabler);
        v("HydraModel", HydraModel);
        v("MinionModel", MinionModel);
        v("TowerDisabler", TowerDisabler);
        v("Paladin", Paladin);
        v("CurrentModelData", CurrentModelData);
        v("NoneMark", NoneMark);
        v("FireMark", FireMark);
        v("WaterMark", WaterMark);
        v("EarthMark", EarthMark);
        v("AirMark", AirMark);
    }

protected:
    void OnLoad() override;
    void AddEvents() override;
    void UnSubscribe() override;
    void SetMaterialToWhite() override;
    void RestoreMaterials() override;
    void OnSpawnStartEvent() override;
    void OnDieStartEvent(IBaseControl* object) override;

    void OnTargetStateChange(ITarget* part);
    void OnShieldDamage();
    void OnShieldDestroyed();
    engine::Routine DieRoutine();
    UnitTarget* MyUnitTarget();

private:
    void HideShieldBar();
    engine::Ref<UnitTarget> subscribedTarget_;
};

} // namespace game
