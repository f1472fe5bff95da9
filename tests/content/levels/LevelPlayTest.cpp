// Each battle level played to its end: won with a reasonable layout of towers
// (built, levelled, some sold), lost with none.
#include "content/levels/LevelPlayKit.h"

namespace level_play {
namespace {

using M = Move;

struct Layout {
    const char* level;
    std::vector<Move> moves;
    float limit; // game seconds the level may take
};

// Cards: 0 arrows, 1 laser, 2 rocket, 3 gauss, 4 mortar, 5 disruptor, 6-8 the premium kinds.
const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"Level1",
         {{M::Build, 0, "Spot2", 0}, {M::Build, 1, "Spot3", 0}, {M::Up, 20, "Spot2"}, {M::Build, 30, "Spot1", 0},
          {M::Sell, 60, "Spot1"}, {M::Up, 66, "Spot3"}},
         240},
        {"Level2",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side3", 1}, {M::Up, 25, "Side1"}, {M::Build, 35, "SpotN", 0},
          {M::Sell, 70, "SpotN"}, {M::Build, 71, "Side4", 0}},
         300},
        {"Level3",
         {{M::Build, 0, "Spot1", 0}, {M::Build, 1, "Spot3", 3}, {M::Up, 25, "Spot1"}, {M::Build, 40, "Spot4", 1},
          {M::Build, 60, "Spot2", 0}, {M::Sell, 90, "Spot2"}, {M::Up, 91, "Spot4"}},
         360},
    };
    return layouts;
}

void PrintTo(const Layout& l, std::ostream* os) { *os << l.level; }

class LevelPlayTest : public LevelPlayKit, public testing::WithParamInterface<Layout> {};

TEST_P(LevelPlayTest, IsWonWithItsLayout) {
    const Layout& l = GetParam();
    Load(l.level);
    Outcome o = Play(l.moves, l.limit);
    EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
    EXPECT_TRUE(o.allWavesSent) << l.level << " after " << o.seconds << " s";
    EXPECT_EQ(o.enemiesLeft, 0) << l.level;
    EXPECT_GT(o.souls, 0) << l.level;
}

TEST_P(LevelPlayTest, IsLostWithoutTowers) {
    const Layout& l = GetParam();
    Load(l.level);
    Outcome o = Play({}, l.limit);
    EXPECT_EQ(o.souls, 0) << l.level << ": the core kept " << o.souls << " souls";
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelPlayTest, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<Layout>& i) { return std::string(i.param.level); });

} // namespace
} // namespace level_play
