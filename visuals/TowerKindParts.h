#pragma once
// Small steps the tower kind views share: copying an element's effect template,
// a target's aim point, turning a part flat towards a point, and sounds by name.
#include <string>
#include <vector>

#include "battle/ITarget.h"
#include "core/GameEnums.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace game::tower_parts {

// A copy of the element's entry under `parent`; an empty object (reported) when the entry is missing,
// so a view with an incomplete template still runs.
inline engine::GameObject* CopyFor(const std::vector<engine::Ref<engine::GameObject>>& templates,
                                   ElementType element, engine::Transform* parent, const char* what) {
    const size_t i = static_cast<size_t>(element);
    const engine::GameObject* tmpl = i < templates.size() ? templates[i].get() : nullptr;
    if (!tmpl) {
        engine::Log::Error("no ", what, " for element ", static_cast<int>(element));
        return engine::World::Current().CreateObject(what, parent);
    }
    return engine::Instantiate(*tmpl, parent);
}

inline engine::GameObject* CopyOf(const engine::Ref<engine::GameObject>& tmpl, engine::Transform* parent,
                                  const char* what) {
    if (const engine::GameObject* t = tmpl.get()) return engine::Instantiate(*t, parent);
    engine::Log::Error("no ", what);
    return engine::World::Current().CreateObject(what, parent);
}

// Where shots at the target aim; its position when it has no aim point.
inline engine::Vector3 AimPoint(const ITarget& target) {
    const engine::Transform* p = target.AttackPoint();
    return p ? p->position() : target.GlobalPosition();
}

inline void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

inline bool IsShown(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* g = go.get();
    return g && g->activeSelf();
}

// Turns `part` at once to face `point` taken at the part's own height.
inline void FaceFlat(engine::Transform& part, engine::Vector3 point) {
    point.y = part.position().y;
    const engine::Vector3 dir = point - part.position();
    if (dir.sqrMagnitude() > 1e-10f) part.SetRotation(engine::Quaternion::LookRotation(dir, engine::Vector3::up()));
}

inline void PlaySound(const char* name, float volume = 0.1f) {
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, name, volume,
                                             MessengerMode::DONT_REQUIRE_LISTENER);
}

inline void PlayLoopSound(const char* name, bool start, float volume = 0.1f) {
    Messenger<std::string, float, bool>::Broadcast(GameEvents::PlayLoopSound, name, volume, start,
                                                   MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game::tower_parts
