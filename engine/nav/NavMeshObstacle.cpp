/*
 * Passes an obstacle's life and edits on to the navigation system. Enabling registers it and
 * disabling withdraws it; in between, each setter stores its value and reports the change through
 * one shared step. Edits made while unregistered are only stored.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/loop/Engine.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"

namespace engine {

void NavMeshObstacle::SetShape(NavMeshObstacleShape s) {
    shape_ = s;
    Changed();
}
void NavMeshObstacle::SetCenter(const Vector3& c) {
    center_ = c;
    Changed();
}
void NavMeshObstacle::SetSize(const Vector3& s) {
    size_ = s;
    Changed();
}
void NavMeshObstacle::SetRadius(float r) {
    radius_ = r;
    Changed();
}
void NavMeshObstacle::SetHeight(float h) {
    height_ = h;
    Changed();
}
void NavMeshObstacle::SetCarving(bool carve) {
    // Setting the same value again stops here, so it reports no change.
    if (carving_ == carve) return;
    carving_ = carve;
    Changed();
}

void NavMeshObstacle::Changed() {
    if (registered_) World::Of(*gameObject()).engine().System<NavMeshSystem>().ObstacleChanged(*this);
}

void NavMeshObstacle::OnEnable() {
    World::Of(*gameObject()).engine().System<NavMeshSystem>().AddObstacle(*this);
    registered_ = true;
}

void NavMeshObstacle::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    // Unlike OnEnable, copes with finding no system.
    if (auto* sys = World::Of(*gameObject()).engine().FindSystem<NavMeshSystem>()) sys->RemoveObstacle(*this);
    carved_ = false;
}

} // namespace engine
