// The broad phase's pairs against every pair of boxes tested the plain way, over many
// updates in which boxes drift, jump, come and go, carry NaN and change the axis that
// spreads most; and the order is mended from update to update, not sorted anew.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/SweepIndex.h"

namespace {

using namespace engine;
using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

struct Box {
    int id; // who it is across updates
    Vector3 center, half;
    uint8_t flags;
};

class SweepWorld {
public:
    uint32_t seed = 77u;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }

    std::vector<Box> boxes;
    int made = 0;

    void Add(const Vector3& spread) {
        const float size = Next() < 0.1f ? 8.0f : 1.0f; // some wide ones, as range rings are
        boxes.push_back({made++, Vector3::Scale(spread, {Next(), Next(), Next()}),
                         Vector3(Next(), Next(), Next()) * size + Vector3(0.1f, 0.1f, 0.1f),
                         static_cast<uint8_t>(Next() * 4.0f)});
    }

    // Updates the index with the boxes now, told where last update's went.
    void Update(SweepIndex& index) {
        std::vector<Bounds> bounds;
        std::vector<uint8_t> flags;
        for (const Box& b : boxes) {
            bounds.emplace_back(b.center, b.half * 2.0f);
            flags.push_back(b.flags);
        }
        std::vector<uint32_t> carried(lastIds_.size(), SweepIndex::kNone);
        for (size_t k = 0; k < lastIds_.size(); ++k)
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].id == lastIds_[k]) carried[k] = static_cast<uint32_t>(i);
        index.Update(bounds, carried, flags);
        lastIds_.clear();
        for (const Box& b : boxes) lastIds_.push_back(b.id);
        bounds_ = bounds;
    }

    Pairs Expected(uint8_t need) const {
        Pairs out;
        for (uint32_t i = 0; i < bounds_.size(); ++i)
            for (uint32_t j = i + 1; j < bounds_.size(); ++j) {
                if (((boxes[i].flags | boxes[j].flags) & need) != need) continue;
                const Vector3 amn = bounds_[i].min(), amx = bounds_[i].max();
                const Vector3 bmn = bounds_[j].min(), bmx = bounds_[j].max();
                if (amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z &&
                    amx.z >= bmn.z)
                    out.emplace_back(i, j);
            }
        return out;
    }

private:
    std::vector<int> lastIds_;
    std::vector<Bounds> bounds_;
};

Pairs Found(const SweepIndex& index, uint8_t need) {
    Pairs out;
    index.ForEachPair(need, [&](uint32_t a, uint32_t b) { out.emplace_back(std::min(a, b), std::max(a, b)); });
    std::sort(out.begin(), out.end());
    return out;
}

struct Scenario {
    const char* name;
    Vector3 spread;   // where boxes start
    Vector3 drift;    // how far one moves in an update, at most
    float jumpChance; // of a box landing anywhere
    float churn;      // of a box going and a new one coming
    bool turn;        // the crowd turns from along x to along z halfway
};

TEST(SweepIndex, PairsAreThoseOfThePlainBoxTestOverManyUpdates) {
    const Scenario scenarios[] = {
        {"a strip walking", {100, 2, 14}, {0.1f, 0.0f, 0.05f}, 0.0f, 0.0f, false},
        {"a packed square", {20, 2, 20}, {0.3f, 0.1f, 0.3f}, 0.0f, 0.02f, false},
        {"jumps and churn", {60, 10, 60}, {0.5f, 0.5f, 0.5f}, 0.05f, 0.05f, false},
        {"turning crowd", {100, 2, 4}, {0.1f, 0.0f, 0.1f}, 0.0f, 0.01f, true},
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        SweepWorld w;
        SweepIndex index;
        for (int i = 0; i < 150; ++i) w.Add(sc.spread);
        size_t pairs = 0;
        int mended = 0;
        bool turned = false;
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("update " + std::to_string(step));
            for (Box& b : w.boxes) {
                b.center += Vector3::Scale(sc.drift, {w.Next() - 0.5f, w.Next() - 0.5f, w.Next() - 0.5f});
                if (w.Next() < sc.jumpChance) b.center = Vector3::Scale(sc.spread, {w.Next(), w.Next(), w.Next()});
            }
            for (size_t i = 0; i < w.boxes.size(); ++i)
                if (w.Next() < sc.churn) {
                    w.boxes.erase(w.boxes.begin() + static_cast<long>(i));
                    w.Add(sc.spread);
                }
            if (sc.turn && step == 60) {
                for (Box& b : w.boxes) std::swap(b.center.x, b.center.z);
                turned = true;
            }
            if (step == 30) w.boxes[3].center.x = std::numeric_limits<float>::quiet_NaN(); // meets nothing
            if (step == 31) w.boxes[3].center.x = 1.0f;
            const int axisBefore = index.axis();
            w.Update(index);
            if (step > 0 && index.axis() == axisBefore && !index.sortedAfresh()) ++mended;
            for (uint8_t need : {uint8_t(0), uint8_t(3)}) {
                const Pairs expected = w.Expected(need);
                ASSERT_EQ(Found(index, need), expected) << "need " << int(need);
                pairs += expected.size();
            }
        }
        EXPECT_GT(pairs, 2000u); // crowded enough to mean something
        if (turned) {
            EXPECT_EQ(index.axis(), 2);
        }
        // Small moves mend the order; only jumps and churn may call for sorting afresh.
        if (sc.jumpChance == 0.0f) {
            EXPECT_GE(mended, 110);
        }
    }
}

} // namespace
