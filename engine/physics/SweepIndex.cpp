#include "engine/physics/SweepIndex.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
bool Finite(float v) { return v - v == 0.0f; } // false for NaN and the infinities
} // namespace

void SweepIndex::Update(const std::vector<Bounds>& boxes, const std::vector<uint32_t>& carried,
                        const std::vector<uint8_t>& flags) {
    const size_t n = boxes.size();
    // Every box's ends once, and the spread of the centres along each axis.
    ends_.resize(n);
    double sum[3] = {}, sumSq[3] = {};
    size_t counted = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 mn = boxes[i].min(), mx = boxes[i].max();
        Ends& e = ends_[i];
        e = {{mn.x, mn.y, mn.z}, {mx.x, mx.y, mx.z}, true};
        const Vector3& c = boxes[i].center;
        // A NaN fails every comparison, so such a box meets nothing.
        if (mn.x != mn.x || mn.y != mn.y || mn.z != mn.z || mx.x != mx.x || mx.y != mx.y || mx.z != mx.z)
            e.valid = false;
        else if (Finite(c.x) && Finite(c.y) && Finite(c.z)) {
            for (int a = 0; a < 3; ++a) {
                const float v = a == 0 ? c.x : (a == 1 ? c.y : c.z);
                sum[a] += v;
                sumSq[a] += static_cast<double>(v) * v;
            }
            ++counted;
        }
    }
    bool resort = order_.empty();
    if (counted > 0) {
        double var[3];
        int best = axis_;
        for (int a = 0; a < 3; ++a) {
            const double mean = sum[a] / static_cast<double>(counted);
            var[a] = sumSq[a] / static_cast<double>(counted) - mean * mean;
            if (var[a] > var[best]) best = a;
        }
        // Another axis takes over only when clearly better, so that the order is not thrown
        // away every step while two axes are about even.
        if (best != axis_ && (resort || var[best] > 1.5 * var[axis_])) {
            axis_ = best;
            resort = true;
        }
    }
    const int a = axis_;

    // The last order with what is gone left out, then the new boxes.
    keys_.clear();
    placed_.assign(n, 0);
    auto add = [&](uint32_t i) {
        placed_[i] = 1;
        if (ends_[i].valid) keys_.push_back({ends_[i].lo[a], i});
    };
    if (!resort)
        for (uint32_t k : order_)
            if (k < carried.size() && carried[k] < n && !placed_[carried[k]]) add(carried[k]);
    for (uint32_t i = 0; i < n; ++i)
        if (!placed_[i]) add(i);

    // Mend the order by insertion, which costs as much as the boxes passed one another;
    // past a budget (a teleport, a crowd coming in at once), sort.
    sortedAfresh_ = resort;
    if (!resort) {
        size_t budget = 8 * keys_.size() + 64;
        for (size_t k = 1; k < keys_.size() && !sortedAfresh_; ++k) {
            const Key key = keys_[k];
            size_t m = k;
            for (; m > 0 && Less(key, keys_[m - 1]); --m) {
                keys_[m] = keys_[m - 1];
                if (--budget == 0) {
                    sortedAfresh_ = true;
                    --m;
                    break;
                }
            }
            keys_[m] = key;
        }
    }
    if (sortedAfresh_) std::sort(keys_.begin(), keys_.end(), Less);

    const size_t count = keys_.size();
    const int a1 = (a + 1) % 3, a2 = (a + 2) % 3;
    lo_.assign(count + kPad, std::numeric_limits<float>::quiet_NaN());
    for (auto* v : {&hi_, &lo1_, &hi1_, &lo2_, &hi2_}) v->assign(count + kPad, 0.0f);
    flag_.assign(count + kPad, 0);
    body_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = keys_[k].body;
        const Ends& e = ends_[i];
        lo_[k] = e.lo[a];
        hi_[k] = e.hi[a];
        lo1_[k] = e.lo[a1];
        hi1_[k] = e.hi[a1];
        lo2_[k] = e.lo[a2];
        hi2_[k] = e.hi[a2];
        flag_[k] = flags[i];
        body_[k] = i;
    }
    order_.assign(body_.begin(), body_.end());
}

} // namespace engine
