#pragma once
// Broad phase: boxes sorted along the axis on which their centres spread most,
// so that a query visits only the boxes whose interval on that axis can meet
// its own. Boxes much wider than the usual one (range rings, zones, the ground)
// are sorted in a tier of their own, so that they do not widen the search among
// the small ones.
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
        for (const Tier& tier : tiers_) {
            const float lo = mn[axis_] - tier.maxWidth, hi = mx[axis_];
            auto it = std::lower_bound(tier.sorted.begin(), tier.sorted.end(), lo,
                                       [this](const Entry& e, float v) { return e.min[axis_] < v; });
            // The boxes sit in the entries, so the scan reads memory in order.
            for (; it != tier.sorted.end() && it->min[axis_] <= hi; ++it)
                if (Meets(*it, mn, mx)) visit(it->index);
        }
    }
    int axis() const { return axis_; }
    size_t wideCount() const { return tiers_[1].sorted.size(); }

private:
    struct Entry {
        Vector3 min, max;
        uint32_t index;
    };
    struct Tier {
        std::vector<Entry> sorted; // by min along the axis
        float maxWidth = 0.0f;
    };
    static bool Meets(const Entry& b, const Vector3& mn, const Vector3& mx) {
        return b.min.x <= mx.x && b.max.x >= mn.x && b.min.y <= mx.y && b.max.y >= mn.y && b.min.z <= mx.z &&
               b.max.z >= mn.z;
    }

    int axis_ = 0;
    std::vector<Entry> boxes_;
    Tier tiers_[2]; // the usual boxes, the wide ones
    std::vector<float> widths_;
    std::vector<float> median_;
};

} // namespace engine
