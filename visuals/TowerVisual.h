#pragma once
// The view of a placed tower: the spawn dissolve, whose end is the tower's spawn
// end; the sale dissolve; element materials and emission colour; the area radius
// kept in step with the gun; counters of the stacking heat buffs; the switched-off
// sprite, the selection marker and the energy pop-up. Each tower kind derives
// from it and decides when and where its hit lands.
#include <memory>
#include <typeindex>
#include <vector>

#include "battle/TowerEvents.h"
#include "core/GameEnums.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "visuals/UnitVisual.h"

namespace game {

class TowerVisual : public UnitVisual {
public:
    static constexpr float visibleStealth = 0.403f;
    static constexpr float invisibleStealth = 0.847f;
    static constexpr float kTurnSpeed = 200.0f; // degrees per second
    static constexpr const char* kStealth = "_Stealth";

    std::shared_ptr<engine::Material> StealthMaterial;
    float SpawnTime = 0;
    float DeSpawnTime = 0;
    engine::Ref<engine::SpriteRenderer> TurnedOffSprite;
    engine::Ref<engine::SpriteRenderer> AtkSpeedUpSpriteR;
    engine::Ref<engine::TextMesh> AtkSpdCountLabel;
    int AtkSpeedCount = 0;
    engine::Ref<engine::SpriteRenderer> DmgUpSpriteR;
    engine::Ref<engine::TextMesh> DmgCountLabel;
    int DmgCount = 0;
    engine::Ref<engine::SpriteRenderer> RangeUpSpriteR;
    engine::Ref<engine::TextMesh> RangeCountLabel;
    int RangeCount = 0;
    engine::Ref<engine::GameObject> EnergyPopUpLabel;
    engine::Ref<engine::TextMesh> energyLabel;
    engine::Tween energyTween;
    engine::Ref<engine::GameObject> SelectObjcet;
    std::vector<engine::Ref<engine::MeshRenderer>> myMeshRendersForEmission;
    ElementType myElement = ElementType::None;
    engine::Tween spawnTweener;
    std::shared_ptr<engine::Material> NonElementMaterial, FireMaterial, WaterMaterial, AirMaterial, EarthMaterial;

    // The element's emission colour of the towers.
    static engine::Color EmissionColorOf(ElementType element);

    void Start() override;
    void SetNewModel(const engine::GameObject& modelTemplate) override;

    virtual void SellTower(float time);
    virtual void OnLevelUpEvent();
    virtual std::shared_ptr<engine::Material> SetUPColorNew(ElementType element);
    virtual void SetUpEffects() {}
    virtual void DisableEffects() {}

    // A heat buff of the given module class started (+1) or ended (-1); other classes change nothing.
    void CountHeatBuff(std::type_index buffType, int delta);
    // Counts a heat-up buff on the tower while it lasts.
    void AddEffect(Buff* buff) override;
    void SetUpColor();
    void OnAiStateChange(AIStatesEnum oldState, AIStatesEnum newState);
    void AddEnergy(float energy);
    void SelectTower(bool show);

    template <class V> void Fields(V& v) {
        UnitVisual::Fields(v);
        v("StealthMaterial", StealthMaterial);
        v("SpawnTime", SpawnTime);
        v("DeSpawnTime", DeSpawnTime);
        v("TurnedOffSprite", TurnedOffSprite);
        v("AtkSpeedUpSpriteR", AtkSpeedUpSpriteR);
        v("AtkSpdCountLabel", AtkSpdCountLabel);
        v("DmgUpSpriteR", DmgUpSpriteR);
        v("DmgCountLabel", DmgCountLabel);
        v("RangeUpSpriteR", RangeUpSpriteR);
        v("RangeCountLabel", RangeCountLabel);
        v("EnergyPopUpLabel", EnergyPopUpLabel);
        v("SelectObjcet", SelectObjcet);
        v("myMeshRendersForEmission", myMeshRendersForEmission);
        v("NonElementMaterial", NonElementMaterial);
        v("FireMaterial", FireMaterial);
        v("WaterMaterial", WaterMaterial);
        v("AirMaterial", AirMaterial);
        v("EarthMaterial", EarthMaterial);
    }

protected:
    void AddEvents() override;
    void UnSubscribe() override;
    void LookAt(engine::Vector3 point, bool isAttack) override;
    void OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) override;
    void OnSpawnStartEvent() override;

    ITowerEvents* MyTower() const;
    // The first gun's area radius, or `fallback` without a gun.
    float FirstGunAOE(float fallback);
    // Turns `MoveTower` about the vertical towards the current target, at once.
    void FaceTargetFlat();

private:
    void SpawnDissolveDone();
    void GiveRenderers(const std::shared_ptr<engine::Material>& material);
    engine::Ref<engine::Component> towerSubscribed_;
    engine::Ref<engine::Component> aiSubscribed_;
};

} // namespace game
