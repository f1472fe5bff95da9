/*
 * Drives a placed tower's look from the events of its battle object. Start subscribes; after that
 * the spawn, sale, level, energy and selection events run the dissolves, labels and markers. The
 * spawn dissolve and the sale dissolve share spawnTweener, so starting a sale or changing the
 * model first stops whatever is running. Two Refs record where handlers were added, and
 * UnSubscribe works from them rather than from the current binding.
 */
#include "visuals/TowerVisual.h"

#include <algorithm>
#include <sstream>

#include "battle/Buff.h"
#include "core/MyAssetStaticManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "modules/AttackSpeedHeatUp.h"
#include "modules/DamageHeatUp.h"
#include "modules/RangeHeatUp.h"
#include "visuals/ModelData.h"

namespace game {

engine::Color TowerVisual::EmissionColorOf(ElementType element) {
    return MyAssetStaticManager::GetEmmisionTowerColor(element);
}

// Null while the view is unbound or when the bound object is not a tower, so callers test it.
ITowerEvents* TowerVisual::MyTower() const { return dynamic_cast<ITowerEvents*>(_myBase.get()); }

float TowerVisual::FirstGunAOE(float fallback) {
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get());
    if (!info) return fallback;
    std::vector<IAttackerInfo*> guns = info->MyAttackers();
    // Callers pass the present AOE as the fallback, so a tower without a first gun keeps the
    // radius it had.
    return !guns.empty() && guns.front() ? guns.front()->AOERange() : fallback;
}

// --- first frame and hooks

void TowerVisual::Start() {
    AddEvents();
    // Read here too: the tower's level-1 event may have come before the view subscribed.
    AOE = FirstGunAOE(AOE);
    // The materials and emission colour are chosen by this field, which stays None if no tower is
    // bound.
    if (ITowerEvents* tower = MyTower()) myElement = tower->MyElement();
}

void TowerVisual::AddEvents() {
    UnitVisual::AddEvents();
    if (IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get())) {
        info->AddAiStateChanged({this, &TowerVisual::OnAiStateChange});
        // Kept apart from towerSubscribed_ because the object may offer IBaseInfo without being a
        // tower; each Ref is then set only for handlers really added.
        aiSubscribed_ = dynamic_cast<engine::Component*>(_myBase.get());
    }
    ITowerEvents* tower = MyTower();
    if (!tower) return;
    tower->AddSellAction({this, &TowerVisual::SellTower});
    tower->AddAddEnergy({this, &TowerVisual::AddEnergy});
    tower->AddSelectTowerAction({this, &TowerVisual::SelectTower});
    tower->AddOnLevelUpEvent({this, &TowerVisual::OnLevelUpEvent});
    towerSubscribed_ = dynamic_cast<engine::Component*>(_myBase.get());
}

// Goes through the recorded Refs: a destroyed owner resolves to null and is skipped. They are
// cleared afterwards, so a second call, as when destruction follows death, removes nothing twice.
void TowerVisual::UnSubscribe() {
    // The AI's state handler comes off too, so a sold tower's view hears nothing more.
    if (IBaseInfo* info = dynamic_cast<IBaseInfo*>(aiSubscribed_.get()))
        info->RemoveAiStateChanged({this, &TowerVisual::OnAiStateChange});
    aiSubscribed_ = nullptr;
    if (ITowerEvents* tower = dynamic_cast<ITowerEvents*>(towerSubscribed_.get())) {
        tower->RemoveSellAction({this, &TowerVisual::SellTower});
        tower->RemoveAddEnergy({this, &TowerVisual::AddEnergy});
        tower->RemoveSelectTowerAction({this, &TowerVisual::SelectTower});
        tower->RemoveOnLevelUpEvent({this, &TowerVisual::OnLevelUpEvent});
    }
    towerSubscribed_ = nullptr;
    UnitVisual::UnSubscribe();
}

void TowerVisual::OnLevelUpEvent() { AOE = FirstGunAOE(AOE); }

// --- turning and the default shot

void TowerVisual::LookAt(engine::Vector3 point, bool isAttack) {
    // An ordinary turn waits for the one in progress, while an attack replaces it.
    if (lookTweener.IsActive() && !isAttack) return;
    lookTweener.Kill();
    engine::Transform* turning = MoveTower.get();
    if (!turning) return;
    // Takes a world point, unlike the base LookAt, which takes a direction. Being speed based, the
    // turn lasts as long as its angle needs: 90 degrees at 200 per second take 0.45 s.
    lookTweener = engine::Tweening::LookAt(*turning, point, kTurnSpeed, engine::AxisConstraint::Y).SetSpeedBased();
}

void TowerVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) {
    if (target) {
        LookAt(target->GlobalPosition(), true);
    } else {
        lastAttackPoint_ = point;
        // A point on the tower itself gives no direction to turn to; the shot still goes off.
        if (engine::Vector3::Distance(point, transform()->position()) > epsilon) LookAt(point, true);
    }
    StartRoutine(ShowShoot(gun, target, callback));
}

// --- dissolves

void TowerVisual::GiveRenderers(const std::shared_ptr<engine::Material>& material) {
    for (const auto& r : myMeshRendersForEmission)
        if (r) r->SetSharedMaterial(material);
}

// Replaces the base handler without calling it, since that one would report SpawnEnd at the end of
// the frame instead of when the dissolve is over.
void TowerVisual::OnSpawnStartEvent() {
    BindAndTell();
    // A copy is animated, so the value written each step does not reach other users of
    // StealthMaterial. Without that material an empty one is used, so the tween still runs and its
    // completion still ends the spawn.
    auto dissolve = StealthMaterial ? engine::Material::Copy(*StealthMaterial) : std::make_shared<engine::Material>();
    GiveRenderers(dissolve);
    spawnTweener = engine::Tweening::Float(dissolve, kStealth, visibleStealth, SpawnTime)
                       .SetLink(*this)
                       .OnComplete([this] { SpawnDissolveDone(); });
    dissolve->EnableKeyword(kStealth);
    DisableHpBar();
}

void TowerVisual::SpawnDissolveDone() {
    GiveRenderers(SetUPColorNew(myElement));
    SetUpEffects();
    // Only now does the tower become targetable and its guns start.
    if (IBaseControl* b = _myBase.get()) b->SpawnEnd();
}

void TowerVisual::SellTower(float time) {
    // Stopped first, or the end of a spawn dissolve could give the element material back and start
    // the effects during the sale.
    spawnTweener.Kill();
    DisableEffects();
    auto dissolve = StealthMaterial ? engine::Material::Copy(*StealthMaterial) : std::make_shared<engine::Material>();
    dissolve->SetFloat(kStealth, visibleStealth);
    dissolve->EnableKeyword(kStealth);
    // The delay makes the dissolve finish together with the sale: with time 3 and DeSpawnTime 1 it
    // starts after 2 s, and with time 0.5 it starts at once. The renderers get the dissolve
    // material only at the start, so the tower looks normal while it waits.
    spawnTweener = engine::Tweening::Float(dissolve, kStealth, invisibleStealth, DeSpawnTime)
                       .SetDelay(std::max(0.0f, time - DeSpawnTime))
                       .SetLink(*this)
                       .OnStart([this, dissolve] { GiveRenderers(dissolve); });
}

std::shared_ptr<engine::Material> TowerVisual::SetUPColorNew(ElementType element) {
    switch (element) {
    case ElementType::Air: return AirMaterial;
    case ElementType::Fire: return FireMaterial;
    case ElementType::Water: return WaterMaterial;
    case ElementType::Earth: return EarthMaterial;
    case ElementType::None: break;
    }
    // Reached for None and for a value outside the enum.
    return NonElementMaterial;
}

// --- models and colour

void TowerVisual::SetNewModel(const engine::GameObject& modelTemplate) {
    if (spawnTweener.IsActive()) {
        // Killing the dissolve drops its completion, which would have sent SpawnEnd, so it is sent
        // here; otherwise a tower whose model changes while it appears would never finish
        // spawning.
        spawnTweener.Kill();
        if (IBaseControl* b = _myBase.get()) b->SpawnEnd();
    }
    UnitVisual::SetNewModel(modelTemplate);
    // The aim point, turning part and renderers belong to the model. They are read after the base
    // call, which sets CurrentModel, and before SetUpColor, which walks the new renderer list.
    if (ModelData* data = CurrentModel ? CurrentModel->GetComponent<ModelData>() : nullptr) {
        AttackPoint = data->AttackPoint;
        MoveTower = data->MoveTower;
        myMeshRendersForEmission = data->Renderers;
    }
    SetUpColor();
}

void TowerVisual::SetUpColor() {
    const engine::Color emission = EmissionColorOf(myElement);
    for (const auto& ref : myMeshRendersForEmission) {
        engine::MeshRenderer* r = ref.get();
        if (!r) {
            engine::Log::Error("null!!!!");
            continue;
        }
        if (!r->sharedMaterial()) {
            engine::Log::Error("null!!!!");
            continue;
        }
        // The emission is written to the material taken from material(), not to the shared one,
        // which is tested first because there must be something to take it from.
        std::shared_ptr<engine::Material> own = r->material();
        own->SetColor("_EmissionColor", emission);
        own->EnableKeyword("_EMISSION");
    }
}

// --- buff counters, switched-off sprite, pop-up, selection

void TowerVisual::AddEffect(Buff* buff) {
    if (!buff) return;
    const std::type_index type = buff->BuffType;
    if (type != typeid(AttackSpeedHeatUp) && type != typeid(DamageHeatUp) && type != typeid(RangeHeatUp)) return;
    CountHeatBuff(type, +1);
    engine::Ref<TowerVisual> self(this);
    // The hook holds a Ref and its own copy of the type, since the buff may end after this view is
    // gone. Each counted buff adds one and takes away one.
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{this, "heat count"}, [self, type] {
        if (self) self->CountHeatBuff(type, -1);
    }));
}

void TowerVisual::CountHeatBuff(std::type_index buffType, int delta) {
    struct Row {
        std::type_index type;
        int* count;
        engine::SpriteRenderer* marker;
        engine::TextMesh* label;
    };
    // Ties each buff class to its counter, marker and label. At most one row matches, and a
    // missing marker or label does not stop the count.
    const Row rows[] = {
        {typeid(AttackSpeedHeatUp), &AtkSpeedCount, AtkSpeedUpSpriteR.get(), AtkSpdCountLabel.get()},
        {typeid(DamageHeatUp), &DmgCount, DmgUpSpriteR.get(), DmgCountLabel.get()},
        {typeid(RangeHeatUp), &RangeCount, RangeUpSpriteR.get(), RangeCountLabel.get()},
    };
    for (const Row& row : rows) {
        if (row.type != buffType) continue;
        *row.count += delta;
        if (row.label) {
            row.label->text = std::to_string(*row.count);
            // The number appears only from two up: a count of 0 hides both, 1 shows the marker
            // alone, and 2 shows the marker with "2".
            row.label->gameObject()->SetActive(*row.count > 1);
        }
        if (row.marker) row.marker->gameObject()->SetActive(*row.count > 0);
    }
}

void TowerVisual::OnAiStateChange(AIStatesEnum oldState, AIStatesEnum newState) {
    if (oldState == newState) return;
    // Only entering or leaving TurnedOffState matters to the sprite; moves between other states
    // end here.
    if (oldState != AIStatesEnum::TurnedOffState && newState != AIStatesEnum::TurnedOffState) return;
    if (engine::SpriteRenderer* s = TurnedOffSprite.get())
        s->gameObject()->SetActive(newState == AIStatesEnum::TurnedOffState);
}

void TowerVisual::AddEnergy(float energy) {
    // The label is made at the first energy change and then reused. The quarter turn is applied
    // only at that time, because it is multiplied onto the present rotation and would add up if
    // repeated.
    if (!energyLabel) {
        engine::GameObject* tmpl = EnergyPopUpLabel.get();
        if (!tmpl) return;
        engine::GameObject* popUp = engine::Instantiate(*tmpl, transform());
        energyLabel = popUp->GetComponentInChildren<engine::TextMesh>(true);
        popUp->transform().SetLocalRotation(popUp->transform().localRotation() *
                                            engine::Quaternion::Euler(0, -90, 0));
    }
    engine::TextMesh* label = energyLabel.get();
    if (!label) return;
    // A rise still running must stop before the label is reused, or its completion would hide the
    // new text early.
    energyTween.Kill();
    label->gameObject()->SetActive(true);
    label->color = energy > 0 ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
    std::ostringstream text;
    text << energy;
    label->text = text.str();
    // The last rise left the label higher up, so each one starts again from zero.
    label->transform()->SetLocalPosition(engine::Vector3::zero());
    engine::Ref<engine::TextMesh> shown = label;
    energyTween = engine::Tweening::LocalMoveY(*label->transform(), 10, 1).OnComplete([shown] {
        if (engine::TextMesh* l = shown.get()) l->gameObject()->SetActive(false);
    });
}

void TowerVisual::FaceTargetFlat() {
    ITarget* target = mTarget.get();
    engine::Transform* turning = MoveTower.get();
    if (!target || !turning) return;
    // Works on the horizontal part only, so the part does not tilt. A target straight above or
    // below leaves no direction and the rotation stays as it is.
    engine::Vector3 look = target->GlobalPosition() - turning->position();
    look.y = 0;
    if (look.sqrMagnitude() < 1e-10f) return;
    turning->SetRotation(engine::Quaternion::LookRotation(look, engine::Vector3::up()));
}

void TowerVisual::SelectTower(bool show) {
    if (engine::GameObject* marker = SelectObjcet.get()) marker->SetActive(show);
}

} // namespace game
