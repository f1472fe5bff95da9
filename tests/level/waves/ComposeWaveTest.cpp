// The spawn order of one wave: every kind spread evenly over the passes of the
// largest count, and the data error of a count list shorter than the kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UnitStats.h"
#include "level/SpawnManager.h"

using namespace game;

namespace {

struct Kinds {
    UnitStats a, b, c;
    std::string Name(const UnitStats* k) const {
        if (!k) return "-";
        return k == &a ? "A" : k == &b ? "B" : k == &c ? "C" : "?";
    }
};

TEST(ComposeWave, SpreadsEveryKindEvenlyOverTheWave) {
    Kinds k;
    struct Case {
        std::vector<UnitStats*> items;
        std::vector<int> counts;
        std::string order;
    };
    const std::vector<Case> cases = {
        {{&k.a, &k.b, &k.c}, {3, 1, 2}, "AACABC"},
        {{&k.a, &k.b}, {2, 2}, "ABAB"},
        {{&k.a, &k.b}, {4, 1}, "AAABA"},
        {{&k.a, &k.b}, {1, 4}, "BBABB"},
        {{&k.a, &k.b, &k.c}, {0, 2, 0}, "BB"},
        {{&k.a, &k.b}, {5, 3}, "AAABABAB"},
        {{&k.a}, {1}, "A"},
        // A kind without an asset keeps its places in the order; the driver skips them.
        {{&k.a, nullptr}, {2, 2}, "A-A-"},
        // Counts beyond the kinds only widen the passes.
        {{&k.a}, {1, 3}, "A"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        SpawnManager::SpawnWaveItem wave;
        wave.SpawnItems = c.items;
        wave.SpawnCount = c.counts;
        std::vector<UnitStats*> order;
        ASSERT_TRUE(SpawnManager::ComposeWave(wave, order));
        std::string got;
        for (const UnitStats* u : order) got += k.Name(u);
        EXPECT_EQ(got, c.order) << "counts " << testing::PrintToString(c.counts);
    }
}

TEST(ComposeWave, EveryKindComesExactlyItsCountTimes) {
    Kinds k;
    for (int max = 1; max <= 60; ++max) {
        for (int count = 0; count <= max; ++count) {
            SpawnManager::SpawnWaveItem wave;
            wave.SpawnItems = {&k.a, &k.b};
            wave.SpawnCount = {max, count};
            std::vector<UnitStats*> order;
            ASSERT_TRUE(SpawnManager::ComposeWave(wave, order));
            int bs = 0;
            for (const UnitStats* u : order) bs += u == &k.b;
            EXPECT_EQ(bs, count) << "max " << max;
            EXPECT_EQ(order.size(), static_cast<size_t>(max + count)) << "max " << max;
        }
    }
}

TEST(ComposeWave, FewerCountsThanKindsIsRefused) {
    Kinds k;
    SpawnManager::SpawnWaveItem wave;
    wave.SpawnItems = {&k.a, &k.b};
    wave.SpawnCount = {2};
    std::vector<UnitStats*> order{&k.c};
    EXPECT_FALSE(SpawnManager::ComposeWave(wave, order));
    EXPECT_TRUE(order.empty());
}

} // namespace
