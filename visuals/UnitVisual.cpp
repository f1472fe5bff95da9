/*
 * Links a unit's view to the battle object two levels above it and turns that object's events into
 * bars, flashes, turns and shots. Awake binds and records the renderers with their materials, then
 * Start subscribes; death and destruction both end in TearDown. An attack runs from OnAttackEvent
 * to ShowShoot, whose callback delivers the hit. The view also reports SpawnEnd and DieEnd, so the
 * battle object's progress depends on these routines being run.
 */
#include "visuals/UnitVisual.h"

#include <cmath>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"
#include "engine/util/Log.h"
#include "visuals/EffectsVisualManager.h"

namespace game {

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

engine::Transform* ParentOf(const engine::Component& c) { return c.transform()->parent(); }

engine::Transform* GrandparentOf(const engine::Component& c) {
    engine::Transform* p = ParentOf(c);
    return p ? p->parent() : nullptr;
}

} // namespace

// --- binding

IBaseControl* UnitVisual::MyBase() {
    // The search runs while nothing is bound and its result is kept. Most methods here read
    // _myBase directly and do not search, so binding has to come before them.
    if (!_myBase) {
        if (engine::Transform* gp = GrandparentOf(*this)) _myBase = gp->gameObject()->GetComponent<IBaseControl>();
    }
    return _myBase.get();
}

IBaseInfo* UnitVisual::MyBaseInfo() { return dynamic_cast<IBaseInfo*>(MyBase()); }

engine::GameObject* UnitVisual::RootObject() const {
    engine::Transform* p = ParentOf(*this);
    return p ? p->gameObject() : nullptr;
}

// --- lifecycle

void UnitVisual::Awake() { OnLoad(); }

void UnitVisual::Start() { AddEvents(); }

void UnitVisual::OnDestroy() { TearDown(); }

// Runs at death and again at destruction; the second pass finds the subscription Ref empty and
// removes nothing.
void UnitVisual::TearDown() {
    DisableHpBar();
    UnSubscribe();
    _myBase = nullptr;
}

void UnitVisual::BindAndTell() {
    // Binds again after TearDown has cleared _myBase, and leaves it null when the view has no
    // grandparent.
    if (!_myBase && GrandparentOf(*this)) MyBase();
    if (IBaseControl* b = _myBase.get()) {
        b->SetUnitVisual(this);
        b->SetAttackPoint(AttackPoint.get());
    }
}

HPBarController* UnitVisual::MakeBar(engine::Vector3 localPosition) {
    engine::GameObject* tmpl = engine::Content::Current().LoadTemplate(kHpBarTemplate);
    if (!tmpl) return nullptr;
    // The bar hangs beside the view under the same parent, so turning the view does not turn the
    // bar. Its rotation is set in world space, its position and scale in the parent's.
    engine::GameObject* bar = engine::Instantiate(*tmpl, ParentOf(*this));
    bar->transform().SetRotation(engine::Quaternion::identity());
    bar->transform().SetLocalPosition(localPosition);
    bar->transform().SetLocalScale(engine::Vector3(0.1f, 0.1f, 0.1f));
    HPBarController* c = bar->GetComponent<HPBarController>();
    if (c) c->SetValue(1);
    return c;
}

void UnitVisual::OnLoad() {
    BindAndTell();
    SkinRendererList.clear();
    for (engine::SkinnedMeshRenderer* r : GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        SkinRendererList.emplace_back(r);
        // The lists are rebuilt at each load but this map is not cleared, and emplace keeps the
        // first entry for a name. A load in the middle of a flash therefore does not record white
        // as the normal material. The key is the object's name, so renderers with equal names
        // share one entry.
        materialDictionary.emplace(r->gameObject()->name, r->sharedMaterial());
    }
    MeshRendererList.clear();
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>()) {
        MeshRendererList.emplace_back(r);
        materialDictionary.emplace(r->gameObject()->name, r->sharedMaterial());
    }
    // A bar that is already set is kept and only filled up again.
    if (!HpBar) HpBar = MakeBar(engine::Vector3(0, 3, 0));
    if (HPBarController* bar = HpBar.get()) bar->SetValue(1);
}

void UnitVisual::Init(const UnitVisualStats& stats) {
    engine::Log::Error("Init");
    // The text form of Write copies this template, and only logs an error when it is missing.
    CritLabelGO = engine::Content::Current().LoadTemplate("CritLabel");
    transform()->SetLocalPosition(engine::Vector3::zero());
    if (!HpBar) {
        engine::GameObject* tmpl = engine::Content::Current().LoadTemplate(kHpBarTemplate);
        engine::Log::Error(" go ", tmpl == nullptr ? "True" : "False");
        if (tmpl) HpBar = MakeBar(engine::Vector3(0, 0, -150));
    }
    if (!_visualCollider) _visualCollider = GetComponent<engine::CapsuleCollider>();
    WalkSpeed = stats.WalckSpeed;
}

// --- events of the battle object

void UnitVisual::AddEvents() {
    IBaseControl* b = _myBase.get();
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(b);
    // Both interfaces are needed, so either all the handlers below are added or none are. This
    // reads _myBase, which OnLoad must have bound earlier.
    if (!b || !info) return;
    info->AddBaseAttackStartEvent({this, &UnitVisual::OnAttackEvent});
    info->AddDieStartEvent({this, &UnitVisual::OnDieStartEvent});
    info->AddSpawnStartEvent({this, &UnitVisual::OnSpawnStartEvent});
    b->AddIJustHaveMadenCrit({this, &UnitVisual::WriteCrit});
    b->AddIJustHaveEvaded({this, &UnitVisual::WriteEvade});
    info->AddTakeDamageEvent({this, &UnitVisual::OnTakeDamage});
    // UnSubscribe goes by this Ref, so it finds the object the handlers were added to even if
    // _myBase has changed.
    subscribedTo_ = dynamic_cast<engine::Component*>(b);
}

void UnitVisual::UnSubscribe() {
    IBaseControl* b = dynamic_cast<IBaseControl*>(subscribedTo_.get());
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(b);
    // Cleared before the early return, so a subscription whose owner is gone is forgotten as well.
    subscribedTo_ = nullptr;
    if (!b || !info) return;
    info->RemoveBaseAttackStartEvent({this, &UnitVisual::OnAttackEvent});
    info->RemoveDieStartEvent({this, &UnitVisual::OnDieStartEvent});
    info->RemoveSpawnStartEvent({this, &UnitVisual::OnSpawnStartEvent});
    b->RemoveIJustHaveMadenCrit({this, &UnitVisual::WriteCrit});
    b->RemoveIJustHaveEvaded({this, &UnitVisual::WriteEvade});
    info->RemoveTakeDamageEvent({this, &UnitVisual::OnTakeDamage});
}

// --- labels and bar

void UnitVisual::Write(int /*damage*/) {
    if (EffectsVisualManager* m = EffectsVisualManager::Link()) m->ShowCrit(gameObject());
}

void UnitVisual::Write(const std::string& /*text*/) {
    engine::GameObject* tmpl = CritLabelGO.get();
    if (!tmpl) {
        engine::Log::Error("Criit label == null");
        return;
    }
    // Without a UI camera the label is made with no parent.
    engine::GameObject* label = engine::Instantiate(*tmpl, cameraUI ? &cameraUI->transform() : nullptr);
    // Nothing else ever removes these labels.
    engine::Destroy(label, kEvadeLabelTime);
}

void UnitVisual::EnableHpBar() {
    if (HPBarController* bar = HpBar.get()) bar->gameObject()->SetActive(true);
}

void UnitVisual::DisableHpBar() {
    if (HPBarController* bar = HpBar.get()) bar->gameObject()->SetActive(false);
}

void UnitVisual::CompleteAllTween() {
    // Stops only the damage flash; a turn in progress goes on.
    if (crt) StopRoutine(crt);
}

void UnitVisual::SetNewModel(const engine::GameObject& modelTemplate) {
    if (engine::GameObject* old = CurrentModel.get()) engine::Destroy(old);
    CurrentModel = engine::Instantiate(modelTemplate, transform());
}

// --- turning

void UnitVisual::LookAt(engine::Vector3 direction, bool isAttack) {
    if (lookTweener.IsActive() && !isAttack) return;
    lookTweener.Kill();
    // Takes away the part along UpDirection, which must have length 1. With up (0, 1, 0), the
    // direction (3, 2, 4) becomes (3, 0, 4).
    const engine::Vector3 flat = direction - UpDirection * engine::Vector3::Dot(direction, UpDirection);
    // A direction straight along the up axis leaves nothing to face.
    if (flat.sqrMagnitude() < 1e-10f) return;
    engine::Transform* turning = MoveTower.get();
    if (!turning) return;
    const engine::Quaternion goal = engine::Quaternion::LookRotation(flat, UpDirection);
    // A turn of more than 90 degrees is made at once, a smaller one through a short tween.
    if (engine::Quaternion::Angle(turning->rotation(), goal) > 90.0f) turning->SetRotation(goal);
    else engine::Tweening::Rotate(*turning, goal, 0.1f);
}

// --- hits taken

void UnitVisual::OnTakeDamage(int /*damage*/, DamageType type) {
    // TIME damage skips both the flash and the bar update, since DamageAnimation does the two
    // together.
    if (type != DamageType::TIME && gameObject()->activeInHierarchy()) DamageAnimation();
}

void UnitVisual::DamageAnimation() {
    // One flash at a time: two overlapping routines would restore the materials in the middle of
    // each other's white phase.
    CompleteAllTween();
    HPBarController* bar = HpBar.get();
    IBaseInfo* info = dynamic_cast<IBaseInfo*>(_myBase.get());
    if (bar && info) {
        if (ITarget* t = info->myTarget()) bar->SetValue(t->HP() / t->MaxHP());
    }
    crt = StartRoutine(SetWhite());
}

// Blinks twice, white for time3 and then for 0.1 s with a 0.1 s gap. It ends on a restore, so a
// full run leaves the normal materials in place.
engine::Routine UnitVisual::SetWhite() {
    SetMaterialToWhite();
    co_await engine::Seconds{time3};
    RestoreMaterials();
    co_await engine::Seconds{0.1f};
    SetMaterialToWhite();
    co_await engine::Seconds{0.1f};
    RestoreMaterials();
}

void UnitVisual::SetMaterialToWhite() {
    for (const auto& r : SkinRendererList)
        if (r) r->SetSharedMaterial(WhiteMaterial);
    for (const auto& r : MeshRendererList)
        if (r) r->SetSharedMaterial(WhiteMaterial);
}

void UnitVisual::RestoreMaterials() {
    auto restore = [this](engine::Renderer& r) {
        auto it = materialDictionary.find(r.gameObject()->name);
        // A renderer whose name was not recorded at load keeps the material it has.
        if (it != materialDictionary.end()) r.SetSharedMaterial(it->second);
    };
    for (const auto& r : SkinRendererList)
        if (r) restore(*r);
    for (const auto& r : MeshRendererList)
        if (r) restore(*r);
}

// --- attacks

void UnitVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 point, ITarget* target, const HitCallback& callback) {
    engine::Vector3 aim;
    if (target) {
        aim = target->GlobalPosition();
    } else {
        // Stored before ShowShoot starts, which places the area marker there when it has no
        // target.
        lastAttackPoint_ = point;
        // An aim at the unit's own position gives no direction, so the shot starts without a turn.
        if (engine::Vector3::Distance(point, transform()->position()) < epsilon) {
            StartRoutine(ShowShoot(gun, nullptr, callback));
            return;
        }
        aim = point;
    }
    // The base LookAt expects a direction, hence the subtraction.
    LookAt(aim - transform()->position(), true);
    StartRoutine(ShowShoot(gun, target, callback));
}

engine::Routine UnitVisual::ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target, HitCallback callback) {
    // The target may be destroyed during this wait, so it is held as a Ref and tested again below.
    co_await engine::EndOfFrame{};
    engine::Ref<engine::GameObject> sphere;
    if (AOE > 0) {
        engine::GameObject* s = engine::CreatePrimitive(engine::MeshShape::Sphere, AoeMAt);
        // Without a target the marker stands where the attack aimed.
        s->transform().SetPosition(target ? target->GlobalPosition() : lastAttackPoint_);
        s->transform().SetLocalScale(engine::Vector3(AOE, 2, AOE));
        sphere = s;
    }
    attacker = gun;
    mTarget = target;
    drawShoot = true;
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, "plane_red_explo", 0.1f, kQuiet);
    // The share of 1 puts the whole attack into this single hit. The attacker and target fields
    // are set before it, so code run by the callback sees this attack's values.
    callback(0, 1, engine::Vector3::zero());
    co_await engine::Seconds{0.1f};
    // The marker is reached through a Ref because it may have been destroyed during the wait.
    if (engine::GameObject* s = sphere.get()) engine::Destroy(s);
    drawShoot = false;
}

// --- spawn and death

void UnitVisual::OnSpawnStartEvent() {
    // Loading again restores the binding that an earlier death cleared, and StartDelay needs it to
    // report the end of the spawn.
    OnLoad();
    StartRoutine(StartDelay());
}

engine::Routine UnitVisual::StartDelay() {
    // SpawnEnd is held back to the end of the frame so that it does not come from inside the
    // spawn-start event.
    co_await engine::EndOfFrame{};
    if (IBaseControl* b = _myBase.get()) b->SpawnEnd();
}

void UnitVisual::OnDieStartEvent(IBaseControl* /*object*/) {
    CompleteAllTween();
    // Has to come before TearDown, which clears _myBase; in the other order DieEnd would never be
    // sent.
    if (IBaseControl* b = _myBase.get()) b->DieEnd();
    TearDown();
}

} // namespace game
