#pragma once
// Broad phase: sweep and prune along the axis on which the boxes' centres spread most.
// The boxes stay in the order of their lower ends from one step to the next, so that a
// step in which things moved a little mends that order in about linear time instead of
// sorting anew; one pass down the order then meets every pair that overlaps on the axis
// once, however wide either box is.
#include <cstdint>
#include <vector>

#include "engine/util/Math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

class SweepIndex {
public:
    static constexpr uint32_t kNone = ~0u;
    static constexpr size_t kPad = 4;

    // This update's boxes, by index. `carried[k]` is the index now of what was box k of the
    // last update, or kNone where it is gone. flags[i] are box i's bits for the pair filter
    // of ForEachPair.
    void Update(const std::vector<Bounds>& boxes, const std::vector<uint32_t>& carried,
                const std::vector<uint8_t>& flags);

    // Calls visit(i, j) once for every pair of boxes that meet (touching counts) and whose
    // flags together hold every bit of `need`; i and j in no set order, pairs in no set order.
    // A box with a NaN bound meets nothing.
    template <class F> void ForEachPair(uint8_t need, F&& visit) const {
        const size_t n = body_.size();
        // Plain pointers, so that what visit stores cannot make the loop read them again.
        const float* lo = lo_.data(); // past the end hold NaN, which ends every run
        const float *hiA = hi_.data(), *loB = lo1_.data(), *hiB = hi1_.data(), *loC = lo2_.data(), *hiC = hi2_.data();
        const int32_t* flag = flag_.data();
        const uint32_t* body = body_.data();
#if defined(__SSE2__)
        // Four boxes at a time: the lower ends are sorted, so the boxes of a run are a prefix of
        // each four. The arrays are padded so that a four read past the last box is in bounds.
        const __m128i needs = _mm_set1_epi32(need);
        for (size_t k = 0; k < n; ++k) {
            const __m128 hi = _mm_set1_ps(hiA[k]), lo1 = _mm_set1_ps(loB[k]), hi1 = _mm_set1_ps(hiB[k]);
            const __m128 lo2 = _mm_set1_ps(loC[k]), hi2 = _mm_set1_ps(hiC[k]);
            const __m128i f = _mm_set1_epi32(flag[k]);
            for (size_t m = k + 1;; m += 4) {
                const __m128 run = _mm_cmple_ps(_mm_loadu_ps(lo + m), hi); // false for NaN
                const int runBits = _mm_movemask_ps(run);
                __m128 meet = _mm_and_ps(run, _mm_cmple_ps(_mm_loadu_ps(loB + m), hi1));
                meet = _mm_and_ps(meet, _mm_cmpge_ps(_mm_loadu_ps(hiB + m), lo1));
                meet = _mm_and_ps(meet, _mm_cmple_ps(_mm_loadu_ps(loC + m), hi2));
                meet = _mm_and_ps(meet, _mm_cmpge_ps(_mm_loadu_ps(hiC + m), lo2));
                const __m128i both = _mm_or_si128(f, _mm_loadu_si128(reinterpret_cast<const __m128i*>(flag + m)));
                const __m128i wanted = _mm_cmpeq_epi32(_mm_and_si128(both, needs), needs);
                for (int bits = _mm_movemask_ps(_mm_and_ps(meet, _mm_castsi128_ps(wanted))); bits; bits &= bits - 1)
                    visit(body[k], body[m + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(bits)))]);
                if (runBits != 0xF) break;
            }
        }
#else
        for (size_t k = 0; k < n; ++k) {
            const float hi = hiA[k], lo1 = loB[k], hi1 = hiB[k], lo2 = loC[k], hi2 = hiC[k];
            const int32_t f = flag[k];
            for (size_t m = k + 1; lo[m] <= hi; ++m) {
                // All the tests at once, without a branch each: which of them fails is hard to guess.
                const bool skip = (((f | flag[m]) & need) != need) | (loB[m] > hi1) | (hiB[m] < lo1) |
                                  (loC[m] > hi2) | (hiC[m] < lo2);
                if (!skip) visit(body[k], body[m]);
            }
        }
#endif
    }

    int axis() const { return axis_; }
    // How the last update came by its order: mended from the last one, or sorted afresh.
    bool sortedAfresh() const { return sortedAfresh_; }

private:
    struct Key {
        float lo;
        uint32_t body;
    };
    struct Ends {
        float lo[3], hi[3];
        bool valid; // no NaN
    };
    static bool Less(const Key& a, const Key& b) { return a.lo < b.lo || (a.lo == b.lo && a.body < b.body); }

    int axis_ = 0;
    bool sortedAfresh_ = true;
    std::vector<uint32_t> order_; // the boxes of the last update in sweep order
    std::vector<Ends> ends_; // by box
    std::vector<Key> keys_;
    std::vector<uint8_t> placed_;
    // The boxes in sweep order: bounds on the sweep axis and the two others, flags, index;
    // each padded with kPad more, the lower ends with NaN.
    std::vector<float> lo_, hi_, lo1_, hi1_, lo2_, hi2_;
    std::vector<int32_t> flag_;
    std::vector<uint32_t> body_;
};

} // namespace engine
