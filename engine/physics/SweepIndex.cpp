#include "engine/physics/SweepIndex.h"

namespace engine {

void SweepIndex::Build(const std::vector<Bounds>& boxes) {
    const size_t n = boxes.size();
    boxes_.resize(n);
    for (Tier& t : tiers_) {
        t.sorted.clear();
        t.maxWidth = 0.0f;
    }
    if (n == 0) return;

    // Axis of the largest spread of centres.
    Vector3 sum, sumSq;
    for (size_t i = 0; i < n; ++i) {
        boxes_[i] = {boxes[i].min(), boxes[i].max(), static_cast<uint32_t>(i)};
        const Vector3& c = boxes[i].center;
        sum += c;
        sumSq += Vector3::Scale(c, c);
    }
    float best = -1.0f;
    for (int a = 0; a < 3; ++a) {
        float mean = sum[a] / static_cast<float>(n);
        float var = sumSq[a] / static_cast<float>(n) - mean * mean;
        if (var > best) { best = var; axis_ = a; }
    }

    widths_.resize(n);
    for (size_t i = 0; i < n; ++i) widths_[i] = boxes_[i].max[axis_] - boxes_[i].min[axis_];
    median_ = widths_;
    std::nth_element(median_.begin(), median_.begin() + static_cast<long>(n / 2), median_.end());
    const float limit = 4.0f * median_[n / 2];

    for (size_t i = 0; i < n; ++i) {
        Tier& t = tiers_[widths_[i] > limit ? 1 : 0];
        t.maxWidth = std::max(t.maxWidth, widths_[i]);
        t.sorted.push_back(boxes_[i]);
    }
    const int a = axis_;
    for (Tier& t : tiers_)
        std::sort(t.sorted.begin(), t.sorted.end(), [a](const Entry& x, const Entry& y) {
            return x.min[a] < y.min[a] || (x.min[a] == y.min[a] && x.index < y.index);
        });
}

} // namespace engine
