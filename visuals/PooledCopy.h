#pragma once
// Scan-list pools of effect objects: the first free entry still alive, else a new
// copy of the pool's template carrying the pooled component.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace game {

// The first entry of `pool` that exists, is not being destroyed and passes `isFree`; none otherwise.
template <class T, class Free> T* FirstFree(const std::vector<engine::Ref<T>>& pool, Free isFree) {
    for (const auto& ref : pool)
        if (T* item = ref.get(); item && !item->IsPendingDestroy() && isFree(*item)) return item;
    return nullptr;
}

// A copy of `tmpl` under `parent` and its T; none when the template has no T (the copy is removed and
// "<owner>: the <what> template '<name>' has no <typeName>" logged).
template <class T>
T* CopyWith(const engine::GameObject& tmpl, engine::Transform* parent, const std::string& owner, const char* what,
            const char* typeName) {
    engine::GameObject* copy = engine::Instantiate(tmpl, parent);
    T* item = copy->GetComponent<T>();
    if (!item) {
        engine::Log::Error(owner, ": the ", what, " template '", tmpl.name, "' has no ", typeName);
        engine::Destroy(copy);
    }
    return item;
}

} // namespace game
