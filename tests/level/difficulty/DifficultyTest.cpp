// How hard each campaign level is, measured by one reference player on all of them.
//
// The reference is a newcomer's defence: the first two cards (arrows, laser) on the first two
// spots of the level's own layout, each built once the energy pays for it, then levelled up in
// turn (the lowest first) whenever the energy pays. Its figure on a level:
//   souls lost / soul count  +  waves it never saw / wave count
// below 1 when it wins (the share of souls it lost), 1 and above when it loses (the earlier the
// fall, the higher). So the figure grows with what a level asks beyond two towers and their
// level-ups.
#include "content/levels/LevelPlayKit.h"

#include <array>
#include <cstdio>

#include "level/TowerManager.h"

namespace level_play {
namespace {

using game::GameEvents;
using game::Messenger;

struct Reference {
    const char* level;
    // The first spots the level's own layout builds on: where a designer means the first towers.
    std::vector<const char*> spots;
};

const std::vector<Reference>& Campaign() {
    static const std::vector<Reference> levels = {
        {"Level1", {"Spot2", "Spot3"}},
        {"Level2", {"Side1", "Side3"}},
        {"Level3", {"Spot1", "Spot3"}},
        {"Level4", {"Side3", "Side6"}},
        {"Level5", {"Side1", "Side2"}},
        {"Level6", {"Side1", "Side2"}},
        {"Level7", {"Side1", "Side2"}},
        {"Level8", {"Side1", "Side2"}},
        {"Level9", {"Side1", "Side3"}},
        {"Level10", {"Side1", "Side4"}},
    };
    return levels;
}

struct Score {
    int soulsLost = 0;
    int souls = 0;
    int wavesSeen = 0;
    int waves = 0;
    bool ended = false;
    float seconds = 0;
    int levelUps = 0;
    std::string left; // why it did not end, if it did not
    double Figure() const {
        return static_cast<double>(soulsLost) / souls + static_cast<double>(waves - wavesSeen) / waves;
    }
};

// Two towers: the fewest a newcomer starts with; the level-ups carry the rest.
constexpr int kTowers = 2;

class ReferencePlayer : public LevelPlayKit {
protected:
    Score PlayReference(const Reference& r) {
        // The start data of each level: its own prototype store, not the last level's.
        if (game::DataHolder::Link) engine::DestroyImmediate(game::DataHolder::Link->gameObject());
        Load(r.level);
        Score s;
        const Messenger<int, bool>::Handler started{engine::DelegateKey{this, "reference"},
                                                    [&s](int n, bool) { s.wavesSeen = n; }};
        Messenger<int, bool>::AddListener(GameEvents::WaveStart, started);
        s.waves = waves->WaveCount();
        float nextLook = 0;
        Outcome scratch;
        probe = [&](float t) {
            if (t < nextLook) return;
            nextLook = t + 1;
            Think(r, scratch, s);
        };
        Outcome o = Play({}, 1500);
        probe = nullptr;
        Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, started);
        s.ended = o.ended;
        s.souls = o.maxSouls;
        s.soulsLost = o.maxSouls - std::max(o.soulsKept, 0);
        s.seconds = o.seconds;
        s.left = std::to_string(o.souls) + " souls at the core, waves " + (o.allWavesSent ? "all sent" : "still coming") +
                 ", left: " + testing::PrintToString(o.left);
        return s;
    }

private:
    // One look at the battle: build the next tower, else level up the lowest one, if the energy pays.
    void Think(const Reference& r, Outcome& scratch, Score& s) {
        const float energy = game::EnergyGenerator::Link ? game::EnergyGenerator::Link->_energy : 0;
        for (int i = 0; i < kTowers; ++i) {
            const int card = i;
            if (TowerOn(r.spots[i])) continue;
            if (energy >= static_cast<float>(game::DataHolder::Link->GetPrototype(card)->GetBaseCost()))
                Do({Move::Build, 0, r.spots[i], card}, scratch);
            return;
        }
        const char* lowest = nullptr;
        int lowestLevel = 1 << 30;
        for (int i = 0; i < kTowers; ++i) {
            const char* spot = r.spots[i];
            game::TowerBase* t = TowerOn(spot);
            if (t && !t->IsMaxLevel() && t->MyLevel < lowestLevel) {
                lowest = spot;
                lowestLevel = t->MyLevel;
            }
        }
        if (lowest && energy >= static_cast<float>(TowerOn(lowest)->LevelUpCost)) {
            // The panel stays open after a level-up and may lie over the next tower: the player
            // closes it first.
            if (engine::GameObject* panel = driver.FindObject(kTowerPanel); panel && panel->activeSelf()) {
                panel->GetComponent<game::TowerManager>()->Hide();
                StepSeconds(0.5f);
            }
            // A tap that does not take (a disabled tower) is tried again at the next look.
            Do({Move::Up, 0, lowest}, scratch);
            if (TowerOn(lowest)->MyLevel > lowestLevel) ++s.levelUps;
        }
    }
};

// Levels a step apart may come out level with each other; a later level scoring lower than
// the one before by more than a tenth (a soul of ten, or most of a wave of eight) is a fault.
constexpr double kTolerance = 0.1;

TEST_F(ReferencePlayer, DifficultyRisesOverTheCampaign) {
    std::vector<double> figures;
    std::string table;
    for (const Reference& r : Campaign()) {
        const Score s = PlayReference(r);
        ASSERT_TRUE(s.ended) << r.level << ": the reference neither won nor lost in " << s.seconds << " s, " << s.left;
        figures.push_back(s.Figure());
        char line[160];
        std::snprintf(line, sizeof line, "%-8s %.3f  souls lost %d/%d  waves %d/%d  level-ups %d  %.0f s\n", r.level,
                      s.Figure(), s.soulsLost, s.souls, s.wavesSeen, s.waves, s.levelUps, s.seconds);
        table += line;
        TearDown(); // the next level listens afresh
        listening_ = ended_ = false;
        kept_ = -1;
    }
    std::printf("%s", table.c_str());
    EXPECT_LT(figures.front(), 1) << "the reference's two towers win the first level\n" << table;
    EXPECT_GE(figures.back(), 1) << "and do not win the last one\n" << table;
    for (size_t i = 1; i < figures.size(); ++i)
        EXPECT_GE(figures[i], figures[i - 1] - kTolerance)
            << Campaign()[i].level << " is easier than " << Campaign()[i - 1].level << "\n" << table;
}

} // namespace
} // namespace level_play
