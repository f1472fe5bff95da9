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
    // Empty when the win plays to its end; else why it does not yet.
    const char* winPending = "";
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
        {"Level4",
         {{M::Build, 0, "Side3", 0}, {M::Build, 1, "Side6", 0}, {M::Build, 2, "Side1", 0}, {M::Up, 20, "Side3"},
          {M::Build, 30, "Side4", 1}, {M::Build, 45, "Side5", 2}, {M::Up, 60, "Side6"}, {M::Build, 75, "Side7", 3},
          {M::Sell, 100, "Side1"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side3"}},
         480},
        {"Level5",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side2", 0}, {M::Build, 2, "Side3", 1}, {M::Up, 20, "Side1"},
          {M::Build, 30, "Side4", 2}, {M::Build, 45, "Side5", 3}, {M::Up, 60, "Side3"}, {M::Build, 75, "Side6", 4},
          {M::Sell, 100, "Side2"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side1"}, {M::Up, 140, "Side5"}, {M::Up, 160, "Side6"}},
         500},
        {"Level6",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side2", 0}, {M::Build, 2, "Side3", 1}, {M::Up, 20, "Side1"},
          {M::Build, 30, "Side4", 2}, {M::Build, 45, "Side5", 3}, {M::Up, 60, "Side3"}, {M::Build, 75, "Side7", 4},
          {M::Sell, 100, "Side2"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side1"}, {M::Up, 140, "Side5"}, {M::Up, 160, "Side7"}},
         600},
        {"Level7",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side2", 0}, {M::Build, 2, "Side3", 1}, {M::Up, 20, "Side1"},
          {M::Build, 30, "Side4", 2}, {M::Build, 45, "Side5", 3}, {M::Up, 60, "Side3"}, {M::Build, 75, "Side7", 4},
          {M::Sell, 100, "Side2"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side1"}, {M::Up, 140, "Side5"}, {M::Up, 160, "Side7"}},
         600},
        {"Level8",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side2", 0}, {M::Build, 2, "Side3", 1}, {M::Up, 20, "Side1"},
          {M::Build, 30, "Side4", 2}, {M::Build, 45, "Side5", 3}, {M::Up, 60, "Side3"}, {M::Build, 75, "Side6", 4},
          {M::Sell, 100, "Side2"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side3"}, {M::Up, 140, "Side5"}, {M::Up, 160, "Side6"}},
         650},
        {"Infinity",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side2", 0}, {M::Build, 2, "Side3", 1}, {M::Up, 20, "Side1"},
          {M::Build, 30, "Side4", 2}, {M::Build, 45, "Side9", 0}, {M::Up, 60, "Side3"}, {M::Build, 75, "Side6", 4},
          {M::Sell, 100, "Side2"}, {M::Up, 101, "Side4"}, {M::Up, 120, "Side3"}, {M::Up, 140, "Side9"}, {M::Up, 160, "Side6"}},
         900},
        {"Level9",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side3", 0}, {M::Build, 2, "Side5", 1}, {M::Up, 15, "Side1"},
          {M::Build, 25, "Side4", 2}, {M::Build, 40, "Side2", 3}, {M::Up, 55, "Side5"}, {M::Build, 70, "Side7", 4},
          {M::Up, 85, "Side3"}, {M::Build, 100, "Side8", 5}, {M::Sell, 120, "Side2"}, {M::Up, 121, "Side4"},
          {M::Up, 140, "Side1"}, {M::Up, 160, "Side7"}, {M::Up, 180, "Side5"}},
         700},
        {"Level10",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side4", 0}, {M::Build, 2, "Side5", 1}, {M::Up, 15, "Side1"},
          {M::Build, 25, "Side2", 2}, {M::Build, 40, "Side6", 3}, {M::Up, 55, "Side5"}, {M::Build, 70, "Side3", 4},
          {M::Up, 85, "Side4"}, {M::Build, 100, "SpotN", 1}, {M::Sell, 120, "Side3"}, {M::Up, 121, "Side2"},
          {M::Up, 140, "Side1"}, {M::Up, 160, "Side6"}, {M::Up, 180, "Side5"}, {M::Up, 200, "Side2"}},
         800},
    };
    return layouts;
}

void PrintTo(const Layout& l, std::ostream* os) { *os << l.level; }

class LevelPlayTest : public LevelPlayKit, public testing::WithParamInterface<Layout> {};

TEST_P(LevelPlayTest, IsWonWithItsLayout) {
    const Layout& l = GetParam();
    if (*l.winPending) GTEST_SKIP() << l.level << ": " << l.winPending;
    Load(l.level);
    Outcome o = Play(l.moves, l.limit);
    EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
    ASSERT_TRUE(o.ended) << l.level << ": no end after " << o.seconds << " s, " << o.enemiesLeft << " enemies left, waves "
                         << (o.allWavesSent ? "all sent" : "still coming") << ", " << o.souls << " souls at the core " << testing::PrintToString(o.left);
    EXPECT_TRUE(o.allWavesSent) << l.level;
    EXPECT_EQ(o.enemiesLeft, 0) << l.level;
    EXPECT_GT(o.soulsKept, 0) << l.level;
}

TEST_P(LevelPlayTest, IsLostWithoutTowers) {
    const Layout& l = GetParam();
    Load(l.level);
    Outcome o = Play({}, l.limit);
    ASSERT_TRUE(o.ended) << l.level << ": no end after " << o.seconds << " s, " << o.enemiesLeft << " enemies left, waves "
                         << (o.allWavesSent ? "all sent" : "still coming") << ", " << o.souls << " souls at the core " << testing::PrintToString(o.left);
    EXPECT_EQ(o.soulsKept, 0) << l.level;
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelPlayTest, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<Layout>& i) { return std::string(i.param.level); });

} // namespace
} // namespace level_play
