/*
 * Links nodes in one direction, by linear search; p's own list stays untouched.
 */
#include "level/PathPoint.h"

#include <algorithm>

namespace game {

void PathPoint::AddPathPoint(PathPoint* p) {
    if (std::find(listMovePoints.begin(), listMovePoints.end(), engine::Ref<PathPoint>(p)) == listMovePoints.end())
        listMovePoints.emplace_back(p);
}

} // namespace game
