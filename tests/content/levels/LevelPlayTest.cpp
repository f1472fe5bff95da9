// Each battle level played to its end: won with a reasonable layout of towers
// (built, levelled, some sold), lost with none.
#include "content/levels/LevelPlayKit.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "battle/IMovement.h"
#include "core/AllPlayerPreffKeys.h"
#include "level/BridgePathBlocker.h"
#include "level/InfinitySpawnManager.h"
#include "level/PathBlocker.h"
#include "level/PathPoint.h"
#include "level/SpeedBlock.h"
#include "level/TeleportSwitcher.h"

namespace level_play {
namespace {

using M = Move;
using game::GameEvents;
using game::Messenger;

// Game seconds into the layouts: Level6's third wave has started; Level7's door is pressed.
constexpr float kLevel6ThirdWave = 52;
// The press happens at this second and the door test expects the closing to start at it too, so
// one constant keeps the move and the check in step.
constexpr float kLevel7Door = 50;

// One row drives both parameterized tests: the win plays `moves` with `fits`, the defeat plays no
// moves at all. The mechanism tests also look rows up by level name and add moves of their own.
struct Layout {
    const char* level;
    std::vector<Move> moves;
    // The defeat without towers runs under the same limit, so it has to leave time for the slower
    // of the two endings.
    float limit; // game seconds the level may take
    // Empty when the win plays to its end; else why it does not yet.
    const char* winPending = "";
    // Modules the workshop has put into the prototypes before the battle.
    std::vector<Fit> fits = {};
};

// Cards: 0 arrows, 1 laser, 2 rocket, 3 gauss, 4 mortar, 5 disruptor, 6-8 the premium kinds.
const std::vector<Layout>& Layouts() {
    // Built on the first call and kept until the program ends, so references and pointers to rows
    // stay valid. A move reads kind, game second, spot, card: {M::Build, 30, "Spot1", 0} puts card
    // 0 on Spot1 at second 30. Up and Sell name no card. The rows list their moves in rising time.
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
         900,
         "an endless battle only ends in a defeat: EndlessPlayTest plays it"},
        {"Level9",
         {{M::Build, 0, "Side1", 0}, {M::Build, 1, "Side3", 0}, {M::Build, 2, "Side5", 1}, {M::Up, 15, "Side1"},
          {M::Build, 25, "Side4", 2}, {M::Build, 40, "Side2", 3}, {M::Up, 55, "Side5"}, {M::Build, 70, "Side7", 4},
          {M::Up, 85, "Side3"}, {M::Build, 100, "Side8", 5}, {M::Sell, 120, "Side2"}, {M::Up, 121, "Side4"},
          {M::Up, 140, "Side1"}, {M::Up, 160, "Side7"}, {M::Up, 180, "Side5"}},
         700},
        {"Level10",
         {{M::Build, 0, "Side1", 6}, {M::Build, 1, "Side4", 0}, {M::Up, 15, "Side1"}, {M::Build, 25, "Side5", 8},
          {M::Build, 40, "Side2", 7}, {M::Up, 55, "Side5"}, {M::Build, 70, "Side6", 6}, {M::Up, 85, "Side4"},
          {M::Up, 100, "Side2"}, {M::Build, 110, "Side3", 8}, {M::Sell, 120, "Side4"}, {M::Up, 121, "Side1"},
          {M::Up, 140, "Side6"}, {M::Up, 160, "Side5"}, {M::Up, 180, "Side2"}, {M::Up, 200, "Side3"}},
         800,
         "",
         // The premium kinds with the workshop's modules: a damage and a speed module each.
         {{6, 0, "DamageUp", 3}, {6, 1, "AttackSpeedUp", 3}, {7, 0, "DamageUp", 3}, {7, 1, "CriticalStrike", 3},
          {8, 0, "DamageUp", 3}, {8, 1, "AttackSpeedUp", 3}}},
    };
    return layouts;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failing parameter would be printed as raw bytes instead of the level's
// name.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.level; }

class LevelPlayTest : public LevelPlayKit, public testing::WithParamInterface<Layout> {};

TEST_P(LevelPlayTest, IsWonWithItsLayout) {
    const Layout& l = GetParam();
    // Skips before anything is loaded. Only the Infinity row gives a reason, so every other level
    // is played.
    if (*l.winPending) GTEST_SKIP() << l.level << ": " << l.winPending;
    Load(l.level);
    // The modules go in after the level is loaded and before the first move is played. Rows
    // without fits pass an empty list.
    Equip(l.fits);
    Outcome o = Play(l.moves, l.limit);
    // A refused move is reported without stopping the test, so the log also shows whether the
    // battle was still won.
    EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
    // Running into the limit stops the test here, because the checks below only mean something for
    // a finished battle. The message carries what is needed to tell a stuck enemy from waves that
    // are still coming.
    ASSERT_TRUE(o.ended) << l.level << ": no end after " << o.seconds << " s, " << o.enemiesLeft << " enemies left, waves "
                         << (o.allWavesSent ? "all sent" : "still coming") << ", " << o.souls << " souls at the core " << testing::PrintToString(o.left);
    // A defeat ends the battle as well, so a win is told by three things together: every wave
    // sent, no enemy left and at least one soul kept.
    EXPECT_TRUE(o.allWavesSent) << l.level;
    EXPECT_EQ(o.enemiesLeft, 0) << l.level;
    EXPECT_GT(o.soulsKept, 0) << l.level;
}

// There is no skip here: the Infinity row is played too, as an endless battle can still be lost.
TEST_P(LevelPlayTest, IsLostWithoutTowers) {
    const Layout& l = GetParam();
    Load(l.level);
    Outcome o = Play({}, l.limit);
    ASSERT_TRUE(o.ended) << l.level << ": no end after " << o.seconds << " s, " << o.enemiesLeft << " enemies left, waves "
                         << (o.allWavesSent ? "all sent" : "still coming") << ", " << o.souls << " souls at the core " << testing::PrintToString(o.left);
    EXPECT_EQ(o.soulsKept, 0) << l.level;
}

// The last level's layout wins only with both its level-ups and the workshop's modules.
TEST(CampaignLayouts, BuildEveryTowerKindAcrossThePack) {
    std::set<int> cards;
    for (const Layout& l : Layouts())
        for (const Move& m : l.moves)
            if (m.kind == M::Build) cards.insert(m.card);
    // Card 5 is built only in Level9 and cards 6 to 8 only in Level10, so changing those two rows
    // can break this check even while both levels are still won.
    EXPECT_EQ(cards, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Plays the same level four times inside one test, so the state that googletest would renew
// between tests has to be reset by hand before each pass.
TEST_F(LevelPlayKit, Level10NeedsUpgradesAndModules) {
    const Layout* l10 = nullptr;
    for (const Layout& l : Layouts())
        if (std::string(l.level) == "Level10") l10 = &l;
    ASSERT_NE(l10, nullptr);
    struct Case {
        bool ups, modules, won;
    };
    // The two middle cases show that neither level-ups nor modules are enough alone; only the last
    // one, with both, has to win.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << (c.ups ? "with" : "without") << " level-ups, " << (c.modules ? "with" : "without")
                                        << " modules");
        // Destroyed at once rather than at the end of a frame, so that the holder is gone before
        // the next Load. Link can be null, hence the check.
        if (game::DataHolder::Link) engine::DestroyImmediate(game::DataHolder::Link->gameObject());
        // googletest calls TearDown once more after the test body, so it must stand repeated
        // calls. SetUp is not run again between the passes.
        TearDown();
        // One fixture object serves all four battles, so these members would otherwise carry the
        // last result into the next one.
        listening_ = ended_ = false;
        // -1 cannot be mistaken for a real count, whereas 0 is what a defeat leaves.
        kept_ = -1;
        Load("Level10");
        if (c.modules) Equip(l10->fits);
        std::vector<Move> moves;
        for (const Move& m : l10->moves)
            if (c.ups || m.kind != Move::Up) moves.push_back(m);
        const Outcome o = Play(moves, l10->limit);
        ASSERT_TRUE(o.ended) << "no end after " << o.seconds << " s";
        // A wrong result is noted and the remaining cases still run; a battle without an end,
        // asserted above, stops them all.
        EXPECT_EQ(o.soulsKept > 0, c.won) << o.soulsKept << " souls kept";
    }
}

// The mechanisms in the levels that have them, watched while the level's layout wins it.
class MechanismPlayTest : public LevelPlayKit {
protected:
    // The reference points into the shared table and outlives the caller. An unknown name throws,
    // which googletest reports as a failure of the calling test.
    const Layout& LayoutOf(const std::string& level) {
        for (const Layout& l : Layouts())
            if (l.level == level) return l;
        throw std::runtime_error("no layout for " + level);
    }
    // Plays the level's layout (and `extra` moves) to a win, counting the waves as they start.
    void Win(const std::string& level, std::vector<Move> extra = {}) {
        // The battle runs to its end inside this call, so a test must set `probe` beforehand. The
        // row's modules are not fitted here.
        Load(level);
        // The same handler object is used for adding and removing, so its key matches both times.
        const Messenger<int, bool>::Handler started{engine::DelegateKey{this, "wave"},
                                                    [this](int n, bool) { wave = n; }};
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, started);
        const Layout& l = LayoutOf(level);
        // A copy, because the table is shared by all tests and must not change.
        std::vector<Move> moves = l.moves;
        moves.insert(moves.end(), extra.begin(), extra.end());
        // The extra moves were appended at the end and have to find their place in time: Level6's
        // build at 52 lands between the moves at 45 and 60. The stable sort keeps moves of the
        // same second in the table's order, with the extra ones after them.
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.at < b.at; });
        Outcome o = Play(moves, l.limit);
        // The handler captures this fixture, so it must not stay registered once the test is over.
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, started);
        EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
        EXPECT_TRUE(o.ended && o.soulsKept > 0) << level << " not won";
    }
    // A missing object fails the test, and does so again on every probe that looks for it. A
    // missing component only gives null, so callers check the result before using it.
    template <class T> T* Find(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Stays 0 until the first WaveStart, so an entry recorded with 0 describes the level before
    // any wave. Only the listener in Win writes it.
    int wave = 0;
};

// The last card of the build panel takes its tap: the skill button does not lie over it.
TEST_F(MechanismPlayTest, TheLastBuildCardTakesItsTap) {
    Load("Level1");
    engine::UITestDriver driver{engine};
    // The first tap opens the build panel for this spot, and the card tapped next is looked up
    // inside that panel.
    ASSERT_TRUE(driver.Click("DropAreas/Spot2"));
    StepSeconds(0.4f);
    // Cards are numbered from 0, so Card8 is the ninth and last.
    ASSERT_TRUE(driver.Click(std::string(kPanel) + "/TowersPack/Card8"));
    StepSeconds(0.4f);
    EXPECT_NE(TowerOn("Spot2"), nullptr) << "the ninth card's tap built nothing";
}

TEST_F(MechanismPlayTest, Level5BridgeShutsItsShortcutByTheSchedule) {
    // Switches at waves 2 and 4 of a bridge closed in the scene: closed, open at 2 and 3, closed again from 4.
    std::vector<std::pair<int, bool>> changes;
    game::PathPoint* node = nullptr;
    bool busyWhileOpen = false;
    probe = [&](float) {
        auto* bridge = Find<game::BridgePathBlocker>("/DoorBridge");
        if (!node) node = Find<game::PathPoint>("/MainPathPoint/G");
        if (!bridge || !node) return;
        // Stores the first state seen and then only changes, each with the wave it came in. A
        // bridge that follows its schedule leaves three entries, however many times the probe
        // runs.
        if (changes.empty() || changes.back().second != bridge->isBlock) changes.emplace_back(wave, bridge->isBlock);
        // Only wave 3 is checked, as it lies wholly between the opening at 2 and the closing at 4;
        // the waves in which the bridge switches are left out.
        if (wave == 3 && node->IsBusy) busyWhileOpen = true;
    };
    Win("Level5");
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {2, false}, {4, true}}));
    EXPECT_FALSE(busyWhileOpen) << "the shortcut's node is free while the bridge is open";
    // Read after the battle is over, when the bridge has been shut since wave 4.
    EXPECT_TRUE(node && node->IsBusy) << "and blocked once it has closed again";
}

TEST_F(MechanismPlayTest, Level6PlatformSinksAtTheThirdWaveAndFreesItsSpot) {
    std::vector<std::pair<int, bool>> availability;
    probe = [&](float) {
        auto* spot = Find<game::DropArea>("/DropAreas/SpotPlat");
        if (spot && (availability.empty() || availability.back().second != spot->Availiable()))
            availability.emplace_back(wave, spot->Availiable());
    };
    // The build is timed just after the third wave starts. If the spot were still taken, the move
    // would be listed as failed and Win would report it.
    Win("Level6", {{M::Build, kLevel6ThirdWave, "SpotPlat", 0}});
    // Asserted because the next lines index the first two entries. Later changes, such as the spot
    // being taken by the new tower, are allowed and not checked.
    ASSERT_GE(availability.size(), 2u) << testing::PrintToString(availability);
    EXPECT_EQ(availability[0], std::make_pair(0, false)) << "the platform stands on the spot from the start";
    EXPECT_EQ(availability[1], std::make_pair(3, true));
    EXPECT_NE(TowerOn("SpotPlat"), nullptr) << "built on once free";
}

TEST_F(MechanismPlayTest, Level7DoorClosesForEnergyOnceAndOpensAgain) {
    // Closed: its node blocked and the button group hidden, for the 12 s of a closing.
    float closedFrom = -1, closedUntil = -1;
    game::PathBlocker* door = nullptr;
    probe = [&](float t) {
        if (!door) door = Find<game::PathBlocker>("/PayDoor");
        game::PathPoint* node = Find<game::PathPoint>("/MainPathPoint/H");
        if (!door || !node) return;
        // Both signs are required together, so a node that is busy for another reason does not
        // count as a closed door while the buttons still show.
        const bool closed = node->IsBusy && !door->sprites->activeSelf();
        // -1 means not seen yet, so only the first closing is timed, and its end is looked for
        // only after its start.
        if (closed && closedFrom < 0) closedFrom = t;
        if (!closed && closedFrom >= 0 && closedUntil < 0) closedUntil = t;
    };
    Win("Level7", {{M::Press, kLevel7Door, "PayDoor/Button"}});
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->currentLift, 1) << "paid for once";
    EXPECT_EQ(door->GetCost(), 60) << "the second closing costs more";
    EXPECT_NEAR(closedFrom, kLevel7Door, 0.5f);
    // Both times are taken at probe calls, so they can be slightly late. Closed at 50.1 and open
    // at 62.2, for example, gives 12.1 and passes.
    EXPECT_NEAR(closedUntil - closedFrom, 12, 1) << "about its closing time";
    EXPECT_TRUE(door->tweenComplite) << "open again at the end";
}

TEST_F(MechanismPlayTest, Level8SpeedZoneHalvesTheSpeedOfUnitsInside) {
    // Speed inside the zone, and just after leaving it, per unit.
    std::map<const game::IMovement*, std::pair<float, float>> seen;
    probe = [&](float) {
        auto* zone = Find<game::SpeedBlock>("/SpeedZone");
        if (!zone) return;
        engine::World::Current().ForEachObject(
            [&](engine::GameObject& go) {
                auto* m = go.GetComponent<game::IMovement>();
                if (!m || !go.GetComponent<game::UnitBase>()) return;
                auto it = seen.find(m);
                // A unit enters the map only when it is first seen inside the zone; one that never
                // goes through is left out of the count.
                if (zone->Tracks(m)) {
                    // The -1 marks a unit that has not been seen outside again. It stays for units
                    // that die in the zone, and the count below passes over them.
                    if (it == seen.end()) seen[m] = {m->MoveSpeed(), -1};
                } else if (it != seen.end() && it->second.second < 0) {
                    // Taken once, at the first probe after the unit has left, so later changes of
                    // speed do not overwrite it.
                    it->second.second = m->MoveSpeed();
                }
            },
            false);
    };
    Win("Level8");
    int slowed = 0;
    // A unit at 1.5 inside and 3 just after leaving counts as slowed by half. One whose speed also
    // changed for another reason does not match and is simply not counted. The pointers serve only
    // as keys here and are not followed, since the units may be gone.
    for (const auto& [m, speeds] : seen)
        if (speeds.second > 0 && std::fabs(speeds.second - 2 * speeds.first) < 1e-3f) ++slowed;
    // At least six matches are asked for rather than all units, which leaves room for those that
    // died inside or were slowed by something else.
    EXPECT_GT(slowed, 5) << seen.size() << " units went through the zone";
}

TEST_F(MechanismPlayTest, Level4TeleportsTakeTurns) {
    std::vector<std::string> open;
    probe = [&](float) {
        auto* sw = Find<game::TeleportSwitcher>("/Teleports");
        // No link has been opened while lastActive is null, so the list starts with the first real
        // opening.
        if (sw && sw->lastActive) {
            const std::string name = sw->lastActive->gameObject()->name;
            if (open.empty() || open.back() != name) open.push_back(name);
        }
    };
    Win("Level4");
    // Three entries mean that the turn passed at least twice during the battle.
    ASSERT_GE(open.size(), 3u);
    for (size_t i = 1; i < open.size(); ++i) EXPECT_NE(open[i], open[i - 1]);
    EXPECT_EQ(open[0], "South") << "the second link opens first";
}

// This does not go through Win, because an endless battle never counts as won. It is cut short
// once enough waves have started.
TEST_F(MechanismPlayTest, InfinityRunsEndlessWavesAndSurvivesTheFirstOnesWithItsLayout) {
    constexpr int kWaves = 6;
    Load("Infinity");
    ASSERT_NE(dynamic_cast<game::InfinitySpawnManager*>(waves), nullptr) << "the endless wave driver";
    int started = 0;
    const Messenger<int, bool>::Handler heard{engine::DelegateKey{this, "endless"}, [&](int n, bool last) {
        started = n;
        EXPECT_FALSE(last) << "no last wave";
    }};
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, heard);
    // Waves 1 to 6 may start without effect; the start of the seventh makes this true and ends
    // Play before the time limit, with `ended` still false.
    stop = [&] { return started > kWaves; };
    const Layout& l = LayoutOf("Infinity");
    Outcome o = Play(l.moves, l.limit);
    // The handler holds a reference to the local `started`, so it has to be removed before this
    // function returns.
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, heard);
    EXPECT_TRUE(o.failedMoves.empty()) << testing::PrintToString(o.failedMoves);
    EXPECT_GT(started, kWaves) << "after " << o.seconds << " s";
    // Play can return here by defeat, by the stop condition or by the limit; this check rules out
    // the first and the one above rules out the last.
    EXPECT_FALSE(o.ended) << "lost at wave " << started;
    EXPECT_GT(o.souls, 0);
}

// The level becomes the last part of the test name, so level names must be unique and made of
// letters and digits only. A new row in the table adds a win test and a defeat test by itself.
INSTANTIATE_TEST_SUITE_P(Campaign, LevelPlayTest, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<Layout>& i) { return std::string(i.param.level); });

} // namespace
} // namespace level_play
