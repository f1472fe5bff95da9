/*
 * Keeps the engine's NavMeshSystem informed of this link: enabling adds it, disabling removes it,
 * and a changed open flag is passed on only while it is registered.
 */
#include "engine/nav/OffMeshLink.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

void OffMeshLink::SetActivated(bool open) {
    if (activated_ == open) return;
    activated_ = open;
    if (registered_) World::Of(*gameObject()).engine().System<NavMeshSystem>().LinkActivationChanged(*this);
}

void OffMeshLink::OnEnable() {
    World::Of(*gameObject()).engine().System<NavMeshSystem>().AddLink(*this);
    registered_ = true;
}

void OffMeshLink::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    // Unlike OnEnable, this allows for the system being absent.
    if (auto* sys = World::Of(*gameObject()).engine().FindSystem<NavMeshSystem>()) sys->RemoveLink(*this);
}

} // namespace engine
