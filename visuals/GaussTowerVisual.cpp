/*
 * An attack stores the target, starts ShowShoot and restarts the current glow. ShowShoot takes a
 * slug from the pool, waits a frame and hands it the callback, so the hit lands when the slug
 * arrives, and the slug marks itself free again afterwards. currCharge is the one glow that
 * attacks, the effect switches and the area upgrade all work on, so it has to be repointed
 * whenever the model is swapped.
 */
#include "visuals/GaussTowerVisual.h"

#include "core/AudioManager.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "visuals/PlasmaModelData.h"
#include "visuals/PooledCopy.h"

namespace game {

namespace {

constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

engine::Vector3 AimPointOf(ITarget& target) {
    // A target without an attack point is aimed at by its own position.
    if (engine::Transform* p = target.AttackPoint()) return p->position();
    return target.GlobalPosition();
}

} // namespace

void GaussTowerVisual::Start() {
    TowerVisual::Start();
    // The tower's level-1 event comes before the view subscribes; a tower with an area
    // from its first level still needs its area model.
    if (AOE > 0) UpgradeToAOE();
}

GaussTowerCharge* GaussTowerVisual::ChargeOf(ElementType element) const {
    if (engine::GameObject* model = CurrentModel.get()) {
        // A model with PlasmaModelData decides alone, even if it returns null for the element; the
        // view's own glows serve only models without that data.
        if (PlasmaModelData* data = model->GetComponent<PlasmaModelData>()) return data->ChargeOf(element);
    }
    switch (element) {
    case ElementType::None: return noneCharge.get();
    case ElementType::Fire: return fireCharge.get();
    case ElementType::Water: return waterCharge.get();
    case ElementType::Air: return airCharge.get();
    case ElementType::Earth: return earthCharge.get();
    }
    return currCharge.get();
}

void GaussTowerVisual::ShowCharge(GaussTowerCharge* charge) {
    // The previous glow is not hidden here, so a caller that switches glows has to deactivate the
    // old one first.
    currCharge = charge;
    if (charge) charge->Activate(true);
}

void GaussTowerVisual::SetUpEffects() { ShowCharge(ChargeOf(myElement)); }

void GaussTowerVisual::DisableEffects() {
    if (GaussTowerCharge* charge = currCharge.get()) charge->Activate(false);
}

void GaussTowerVisual::OnLevelUpEvent() {
    TowerVisual::OnLevelUpEvent();
    if (AOE <= 0) return;
    // The old glow is hidden while currCharge still points to it, because the upgrade replaces
    // that reference.
    if (GaussTowerCharge* charge = currCharge.get()) charge->Activate(false);
    UpgradeToAOE();
}

void GaussTowerVisual::UpgradeToAOE() {
    engine::GameObject* model = gaussWithAOEModel.get();
    if (!model) {
        engine::Log::Warning("GaussTowerVisual '", gameObject()->name, "': no area model");
        return;
    }
    SetNewModel(*model);
    // CurrentModel is read after the swap so that the glow comes from the new model; without
    // plasma data there is no glow, and attacks skip the charge.
    PlasmaModelData* data = CurrentModel ? CurrentModel->GetComponent<PlasmaModelData>() : nullptr;
    ShowCharge(data ? data->ChargeOf(myElement) : nullptr);
}

void GaussTowerVisual::OnAttackEvent(IAttacker* gun, engine::Vector3 /*point*/, ITarget* target,
                                     const HitCallback& callback) {
    mTarget = target;
    StartRoutine(ShowShoot(gun, target, callback));
    // The glow grows over the gun's attack delay, or over DefaultAttackTime when there is no gun.
    if (GaussTowerCharge* charge = currCharge.get())
        charge->Charge(gun ? gun->AttackDelay() : DefaultAttackTime);
}

GaussTowerProjectile* GaussTowerVisual::TakeSlug() {
    GaussTowerProjectile* slug = FirstFree(projectiles, [](const GaussTowerProjectile& s) { return s.isFree; });
    if (!slug) {
        engine::GameObject* tmpl = GaussTowerProjectilePrefab.get();
        if (!tmpl) {
            engine::Log::Error("GaussTowerVisual '", gameObject()->name, "': no slug template");
            return nullptr;
        }
        engine::GameObject* parent = engine::GameObject::Find(kSlugParent);
        // Slugs hang under the shared parent rather than the tower, or under none if it is not
        // found.
        slug = CopyWith<GaussTowerProjectile>(*tmpl, parent ? &parent->transform() : nullptr,
                                              "GaussTowerVisual '" + gameObject()->name + "'", "slug",
                                              "GaussTowerProjectile");
        if (!slug) return nullptr;
        projectiles.emplace_back(slug);
    }
    // Init clears this flag as well, but ShowShoot calls it only a frame later.
    slug->isFree = false;
    return slug;
}

// The gun and target are held as Refs because the routine runs past the call, and either may be
// destroyed during the wait.
engine::Routine GaussTowerVisual::ShowShoot(engine::Ref<IAttacker> gun, engine::Ref<ITarget> target,
                                            HitCallback callback) {
    engine::Ref<GaussTowerProjectile> slug = TakeSlug();
    if (!slug) co_return;
    co_await engine::NextFrame{};
    // The slug itself may have gone during that frame, so it is looked up again.
    GaussTowerProjectile* s = slug.get();
    if (!s) co_return;
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, AudioManager::GAUS_GUN_SHOOT, 0.1f, kQuiet);
    const engine::Vector3 start = AttackPoint ? AttackPoint->position() : transform()->position();
    // A target set by a newer attack during the wait wins over the one passed in; if both are
    // gone, the goal falls back to the start point.
    ITarget* aimAt = mTarget ? mTarget.get() : target.get();
    const engine::Vector3 goal = aimAt ? AimPointOf(*aimAt) : start;
    IAttacker* g = gun.get();
    s->Init(goal, myElement, start, std::move(callback), g ? g->AOERange() : 0, g ? g->AttackDelay() : DefaultAttackTime);
}

void GaussTowerVisual::Update() { FaceTargetFlat(); }

} // namespace game
