#pragma once
// Broad phase: boxes sorted along the axis on which their centres spread most,
// so that a query visits only the boxes whose interval on that axis can meet
// its own. Boxes much wider than the usual one (the ground, a large zone) are
// kept apart and tested against every query, so they do not widen the search.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/util/Math.h"

namespace engine {

class SweepIndex {
public:
    void Build(const std::vector<Bounds>& boxes);
    // Calls visit(i) for every box i whose bounds meet `box` (touching counts), in no set order.
    template <class F> void Query(const Bounds& box, F&& visit) const {
        const Vector3 mn = box.min(), mx = box.max();
        for (uint32_t i : wide_)
            if (Meets(boxes_[i], mn, mx)) visit(i);
        const float lo = mn[axis_] - maxWidth_, hi = mx[axis_];
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), lo,
                                   [](const Entry& e, float v) { return e.min < v; });
        for (; it != sorted_.end() && it->min <= hi; ++it)
            if (Meets(boxes_[it->index], mn, mx)) visit(it->index);
    }
    int axis() const { return axis_; }
    size_t wideCount() const { return wide_.size(); }

private:
    struct Box {
        Vector3 min, max;
    };
    struct Entry {
        float min;
        uint32_t index;
    };
    static bool Meets(const Box& b, const Vector3& mn, const Vector3& mx) {
        return b.min.x <= mx.x && b.max.x >= mn.x && b.min.y <= mx.y && b.max.y >= mn.y && b.min.z <= mx.z &&
               b.max.z >= mn.z;
    }

    int axis_ = 0;
    float maxWidth_ = 0.0f;
    std::vector<Box> boxes_;
    std::vector<Entry> sorted_;
    std::vector<uint32_t> wide_;
    std::vector<float> widths_;
    std::vector<float> median_;
};

} // namespace engine
