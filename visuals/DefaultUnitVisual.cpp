/*
 * Shows a unit as one of several models and dresses the current one with a shield, an element
 * mark, a slow tint and a death effect. ActivateModel sets CurrentModelData and CurrentModel,
 * which the shield sizing and material changes then read, so the model has to be chosen before
 * them. Spawning and target state changes pick the shield, while shield damage only moves its bar.
 * A death finishes by calling DieEnd on the bound unit, after the effect or at once.
 */
#include "visuals/DefaultUnitVisual.h"

#include "battle/Buff.h"
#include "core/Element.h"
#include "modules/AOESlowOnKill.h"
#include "modules/SlowOnHit.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace game {

namespace {

engine::Vector3 Uniform(float s) { return engine::Vector3(s, s, s); }

// The buff types of the slows: the on-hit slow and the splash slow on a kill.
bool IsSlow(BuffTypeId type) { return type == BuffTypeOf<SlowOnHit>() || type == BuffTypeOf<AOESlowOnKill>(); }

} // namespace

void DefaultUnitVisual::ActivateModel(ModelEnum model) {
    if (engine::Transform* canvas = HpCanvas.get()) canvas->SetLocalScale(Uniform(1));
    UnitModelData* previous = CurrentModelData.get();

    // What one model kind needs: the model to show, the scale of the HP canvas and the scale of
    // the model itself.
    struct Choice {
        UnitModelData* data;
        float canvasScale;
        float modelScale; // 0: unchanged
    };
    // Starts from the previous model, so a value matching no case keeps it, with the canvas at
    // scale 1.
    Choice c{previous, 1, 0};
    switch (model) {
    case ModelEnum::Default: c = {DefaultModel.get(), 0.8f, 0}; break;
    case ModelEnum::BigBoss: c = {BigBossModel.get(), 1.4f, 0}; break;
    case ModelEnum::SmallBoss: c = {SmallBossModel.get(), 1.2f, 0}; break;
    case ModelEnum::FastBoss: c = {FastBossModel.get(), 1.2f, 0}; break;
    case ModelEnum::Fast: c = {FastModel.get(), 0.85f, 0}; break;
    case ModelEnum::VeryFast: c = {Default2Model.get(), 0.7f, 0}; break;
    case ModelEnum::SemiBoss: c = {SemiFastModel.get(), 1.2f, 0}; break;
    case ModelEnum::LaserResist: c = {LaserResistModel.get(), 1, 0}; break;
    case ModelEnum::RocketDisabler: c = {RocketDisabler.get(), 1.1f, 0}; break;
    // The three hydra kinds share one model, so each sets its own scale; with 0 it would keep the
    // size left by the last hydra shown.
    case ModelEnum::Hydra: c = {HydraModel.get(), 1, 0.7f}; break;
    case ModelEnum::HugeHydra: c = {HydraModel.get(), 1.5f, 1.2f}; break;
    case ModelEnum::BigHydra: c = {HydraModel.get(), 1.2f, 1}; break;
    case ModelEnum::Minion: c = {MinionModel.get(), 0.7f, 0}; break;
    case ModelEnum::TowerOnKillDisabler: c = {TowerDisabler.get(), 1, 0}; break;
    case ModelEnum::Paladin: c = {Paladin.get(), 1, 0}; break;
    }
    // A kind whose model is missing shows the previous model again.
    if (!c.data) c = {previous, 1, 0};
    // The model that stays is never switched off and on: its abilities would see a disable.
    if (previous && previous != c.data) previous->gameObject()->SetActive(false);
    if (engine::Transform* canvas = HpCanvas.get()) canvas->SetLocalScale(Uniform(c.canvasScale));
    // Null only when neither the chosen nor the previous model exists; CurrentModel then keeps its
    // old value.
    CurrentModelData = c.data;
    if (UnitModelData* data = c.data) {
        if (c.modelScale > 0) data->transform()->SetLocalScale(Uniform(c.modelScale));
        data->gameObject()->SetActive(true);
        CurrentModel = data->gameObject();
    }
}

// --- shields

UnitTarget* DefaultUnitVisual::MyUnitTarget() {
    // Null when nothing is bound or the unit's target is not a UnitTarget; callers treat that as
    // having no shield or element.
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get());
    return info ? dynamic_cast<UnitTarget*>(info->myTarget()) : nullptr;
}

void DefaultUnitVisual::HideShieldBar() {
    if (HPBarController* bar = ShieldBar.get()) bar->gameObject()->SetActive(false);
}

// Swaps the visible shield and leaves the bar hidden; null just removes the shield. The elemental
// overload turns the bar on again afterwards.
void DefaultUnitVisual::SetShield(engine::GameObject* shield) {
    if (engine::GameObject* s = CurrentShield.get()) s->SetActive(false);
    HideShieldBar();
    CurrentShield = shield;
    if (!shield) return;
    // The shield follows the model's own scale: a Hydra at 0.7 with a ShildSize of one gets a
    // shield of 0.7. Only x is read, as ActivateModel scales models uniformly.
    const float modelScale = CurrentModel ? CurrentModel->transform().localScale().x : 1.0f;
    const engine::Vector3 size = CurrentModelData ? CurrentModelData->ShildSize : engine::Vector3::one();
    shield->transform().SetLocalScale(size * modelScale);
    shield->SetActive(true);
}

void DefaultUnitVisual::SetShield(ElementType element) {
    if (engine::GameObject* s = CurrentShield.get()) s->SetActive(false);
    UnitTarget* part = MyUnitTarget();
    // An element alone shows nothing: the target must still have shield points left.
    if (!part || !(part->Shield() > 0)) return;
    HideShieldBar();
    engine::GameObject* shield = nullptr;
    switch (element) {
    case ElementType::Air: shield = AirShield.get(); break;
    case ElementType::Fire: shield = FireShield.get(); break;
    case ElementType::Water: shield = WaterShield.get(); break;
    case ElementType::Earth: shield = EarthShield.get(); break;
    case ElementType::None: break;
    }
    if (!shield) return;
    // This call hides the bar, so the bar can be switched on only after it.
    SetShield(shield);
    if (HPBarController* bar = ShieldBar.get()) {
        bar->gameObject()->SetActive(true);
        bar->SetValue(1);
    }
}

// A living target that cannot be attacked gets the black shield, and an attackable one gets the
// shield of its element. A target that is neither attackable nor alive changes nothing, which
// leaves the display to the death steps.
void DefaultUnitVisual::OnTargetStateChange(ITarget* part) {
    if (!part) return;
    if (!part->EnabledToAttack() && part->HP() > 0) {
        SetShield(BlackShield.get());
    } else if (part->EnabledToAttack()) {
        // The element comes from the unit's own target, not from the part that reported the
        // change.
        UnitTarget* own = MyUnitTarget();
        SetShield(own && own->MyElement ? own->MyElement->EType : ElementType::None);
    }
}

void DefaultUnitVisual::OnShieldDamage() {
    HPBarController* bar = ShieldBar.get();
    UnitTarget* part = MyUnitTarget();
    if (bar && part) bar->SetValue(part->Shield() / part->MaxShield);
}

void DefaultUnitVisual::OnShieldDestroyed() {
    if (engine::GameObject* s = CurrentShield.get()) s->SetActive(false);
    HideShieldBar();
}

// --- loading and events

void DefaultUnitVisual::OnLoad() {
    BindAndTell();
    // Bars already present are kept, so loading again does not make a second pair.
    if (!HpBar) HpBar = MakeBar(engine::Vector3(0, 3, 0));
    if (HPBarController* bar = HpBar.get()) bar->SetValue(1);
    if (!ShieldBar) ShieldBar = MakeBar(engine::Vector3(0, 3, 0));
}

void DefaultUnitVisual::AddEvents() {
    UnitVisual::AddEvents();
    UnitTarget* part = MyUnitTarget();
    if (!part) return;
    part->AddOnShieldDamage({this, &DefaultUnitVisual::OnShieldDamage});
    part->AddOnShieldDestroyed({this, &DefaultUnitVisual::OnShieldDestroyed});
    part->AddStateChangedEvent({this, &DefaultUnitVisual::OnTargetStateChange});
    // Remembered so that UnSubscribe detaches from this same target, even if the unit is unbound
    // or reports another one by then.
    subscribedTarget_ = part;
}

void DefaultUnitVisual::UnSubscribe() {
    UnitVisual::UnSubscribe();
    UnitTarget* part = subscribedTarget_.get();
    // Forgotten at once, so a second UnSubscribe finds no target and removes nothing twice.
    subscribedTarget_ = nullptr;
    if (!part) return;
    part->RemoveOnShieldDamage({this, &DefaultUnitVisual::OnShieldDamage});
    part->RemoveOnShieldDestroyed({this, &DefaultUnitVisual::OnShieldDestroyed});
    part->RemoveStateChangedEvent({this, &DefaultUnitVisual::OnTargetStateChange});
}

// --- flash: the model's own materials, limited per burst

void DefaultUnitVisual::SetMaterialToWhite() {
    if (UnitModelData* m = CurrentModelData.get()) m->SetUnknownMaterial(nullptr);
}

void DefaultUnitVisual::RestoreMaterials() {
    if (UnitModelData* m = CurrentModelData.get()) m->RestoreMaterial();
}

// --- spawn and death

void DefaultUnitVisual::OnSpawnStartEvent() {
    UnitVisual::OnSpawnStartEvent();
    if (engine::GameObject* d = dieObject.get()) d->SetActive(false);
    // The unit appears under the black shield, which stays until a state change reports the target
    // as attackable.
    SetShield(BlackShield.get());
    // The default look is set before ShowElement so that the element mark goes on last.
    if (UnitModelData* m = CurrentModelData.get()) m->SetDefaultMaterial();
    ShowElement();
}

void DefaultUnitVisual::ShowElement() {
    UnitModelData* m = CurrentModelData.get();
    if (!m) return;
    UnitTarget* part = MyUnitTarget();
    const ElementType element = part && part->MyElement ? part->MyElement->EType : ElementType::None;
    // Used for a unit without a target or element too. An element whose own mark is unset leaves
    // the model's material as it is.
    std::shared_ptr<engine::Material> mark = NoneMark;
    switch (element) {
    case ElementType::Fire: mark = FireMark; break;
    case ElementType::Water: mark = WaterMark; break;
    case ElementType::Earth: mark = EarthMark; break;
    case ElementType::Air: mark = AirMark; break;
    case ElementType::None: break;
    }
    if (mark) m->SetElementMaterial(mark);
}

void DefaultUnitVisual::OnDieStartEvent(IBaseControl* /*object*/) {
    CompleteAllTween();
    // The death effect needs an active object to run on; an inactive view ends the death at once,
    // so the unit does not wait for an effect nobody sees.
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(DieRoutine());
    } else if (IBaseControl* b = _myBase.get()) {
        b->DieEnd();
    }
}

engine::Routine DefaultUnitVisual::DieRoutine() {
    if (engine::GameObject* s = CurrentShield.get()) s->SetActive(false);
    if (UnitModelData* m = CurrentModelData.get()) m->gameObject()->SetActive(false);
    HideShieldBar();
    if (engine::GameObject* d = dieObject.get()) d->SetActive(true);
    // The unit is looked up again after the wait, since it may have gone in the meantime.
    co_await engine::Seconds{kDieTime};
    if (IBaseControl* b = _myBase.get()) b->DieEnd();
}

void DefaultUnitVisual::AddEffect(Buff* buff) {
    // Buffs other than the two slows leave the model's look alone.
    if (!buff || !IsSlow(buff->BuffType)) return;
    if (UnitModelData* model = CurrentModelData.get()) model->SetSlowMaterial();
    // The model shown when the slow ends gets its normal look back, even while another slow lasts.
    engine::Ref<DefaultUnitVisual> self(this);
    // The hook reaches the view through a Ref, so a slow that outlasts the view finds null and
    // does nothing.
    buff->AddOnEnd(Buff::Hook(engine::DelegateKey{this, "slow tint"}, [self] {
        DefaultUnitVisual* view = self.get();
        if (UnitModelData* model = view ? view->CurrentModelData.get() : nullptr) model->SetDefaultMaterial();
    }));
}

} // namespace game
