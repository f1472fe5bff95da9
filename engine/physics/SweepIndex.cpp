#include "engine/physics/SweepIndex.h"

namespace engine {

void SweepIndex::Build(const std::vector<Bounds>& boxes) {
    const size_t n = boxes.size();
    boxes_.resize(n);
    sorted_.clear();
    wide_.clear();
    maxWidth_ = 0.0f;
    if (n == 0) return;

    // Axis of the largest spread of centres.
    Vector3 sum, sumSq;
    for (size_t i = 0; i < n; ++i) {
        boxes_[i] = {boxes[i].min(), boxes[i].max()};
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

    sorted_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float w = widths_[i];
        if (w > limit && n > 8) {
            wide_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        maxWidth_ = std::max(maxWidth_, w);
        sorted_.push_back({boxes_[i].min[axis_], static_cast<uint32_t>(i)});
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        return a.min < b.min || (a.min == b.min && a.index < b.index);
    });
}

} // namespace engine
