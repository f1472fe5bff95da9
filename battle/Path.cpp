/*
 * Resolves waypoint positions to transforms, from the group list first and the plain points beyond
 * it.
 */
#include "battle/Path.h"

#include "engine/util/Random.h"

namespace game {

engine::Transform* Path::GetPoint(int position) const {
    if (position < 0) return nullptr;
    const auto i = static_cast<size_t>(position);
    if (i < pathPointGroup.size()) {
        const auto& list = pathPointGroup[i].transformList;
        if (list.empty()) return nullptr;
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
    }
    if (i < Points.size()) return Points[i].get();
    return nullptr;
}

std::vector<engine::Transform*> Path::getTransformList() const {
    std::vector<engine::Transform*> out;
    // Unresolved positions stay in as null, so indices match: with 2 groups and 5 points, entries
    // 2 to 4 come from Points.
    for (int i = 0; i < MaxSize(); ++i) out.push_back(GetPoint(i));
    return out;
}

} // namespace game
