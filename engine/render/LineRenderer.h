#pragma once
// A polyline with widths and colours interpolated from its start to its end.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/util/Math.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points are world positions; otherwise they are in this object's local space.
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; shrinking drops the last points.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    // An index outside the points is reported and ignored.
    void SetPosition(int index, const Vector3& position);
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }
    // The points in world space, as a backend draws them.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at a fraction of the way from the first point (0) to the last (1).
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    template <class V> void Fields(V& v) {
        Renderer::Fields(v);
        v("positions", positions_);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startColor", startColor);
        v("endColor", endColor);
        v("useWorldSpace", useWorldSpace);
    }

private:
    std::vector<Vector3> positions_;
};

} // namespace engine
