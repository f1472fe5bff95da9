/*
 * Stores the line's points and converts them to world space on request. Reading outside the points
 * quietly yields zero, while writing there logs an error and changes nothing, so the count must be
 * set before the positions.
 */
#include "engine/render/LineRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/util/Log.h"

namespace engine {

// A negative count is treated as 0; cast directly to size_t it would become a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(count < 0 ? 0 : count)); }

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer of '", gameObject() ? gameObject()->name : std::string("?"), "': position index ",
                   index, " outside 0..", positionCount() - 1);
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // Without an object there is no transform to apply, so the points are returned as stored.
    if (useWorldSpace || !gameObject()) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

} // namespace engine
