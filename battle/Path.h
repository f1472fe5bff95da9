#pragma once
// A waypoint path of the level, handed to every unit at spawn. Each position is
// either one transform or a group of alternatives drawn at random.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace game {

struct PathPointGroup {
    std::vector<engine::Ref<engine::Transform>> transformList;
    template <class V> void Fields(V& v) { v("transformList", transformList); }
};

class Path : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> Points;
    std::vector<PathPointGroup> pathPointGroup;

    int MaxSize() const { return static_cast<int>(std::max(pathPointGroup.size(), Points.size())); }
    // A group wins over Points[i]; an empty group gives none.
    engine::Transform* GetPoint(int position) const;
    // Draws the random alternatives anew at every call.
    std::vector<engine::Transform*> getTransformList() const;

    template <class V> void Fields(V& v) {
        v("Points", Points);
        v("pathPointGroup", pathPointGroup);
    }
};

} // namespace game
