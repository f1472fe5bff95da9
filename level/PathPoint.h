#pragma once
// A node of the level's walk graph, under the scene object "MainPathPoint". A
// tower on the path, a closed bridge or the closed pay door marks its node
// busy, and the path check finds no way through a busy node.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/EnumNames.h"

namespace game {

enum class PathPointType { NONE = 0, START_POINT = 1, FINISH_POINT = 2, BASE_POINT = 3 };

class PathPoint : public engine::Component {
public:
    PathPointType type = PathPointType::NONE;
    std::vector<engine::Ref<PathPoint>> listMovePoints;
    bool IsVisited = false;
    bool IsBusy = false;
    bool IsBlock = false;
    bool Debugging = false;

    PathPointType Type() const { return type; }
    void SetType(PathPointType value) { type = value; }
    std::vector<engine::Ref<PathPoint>>& MoveList() { return listMovePoints; }
    // Appends p unless the list already holds it.
    void AddPathPoint(PathPoint* p);

    template <class V> void Fields(V& v) {
        v("type", type);
        v("listMovePoints", listMovePoints);
        v("IsBlock", IsBlock);
        v("Debugging", Debugging);
    }
};

} // namespace game

template <> struct engine::EnumNames<game::PathPointType> {
    using E = game::PathPointType;
    static constexpr engine::EnumName<E> values[] = {{E::NONE, "NONE"},
                                                     {E::START_POINT, "START_POINT"},
                                                     {E::FINISH_POINT, "FINISH_POINT"},
                                                     {E::BASE_POINT, "BASE_POINT"}};
};
