// The achievement rules over stored progress (each tier at its edge), the
// leaderboard record, the module-slot rules, the event-driven rules, the
// platinum count across menu visits, and the special-spot achievement only
// after a won battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StatisticsManager.h"
#include "engine/object/World.h"
#include "menus/MissionManager.h"
#include "menus/PlayGamesScript.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// Runs PlayGamesScript against recording services: a test stores progress or sends a message, lets
// frames pass and compares the achievement names that went out. Progress found by a visit, rules
// woken by messages and direct calls to UnlockAchievement end in the same games.reports, while
// confirmed ids gather in the component's unlockUchevement. An id found there is not reported
// again, so tests that keep one component over several cases clear both lists. Achievement reports
// are read only after a Step, because they leave at a frame and not inside the call that earned
// them.
constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Starts from a signed-in player and a MissionManager built by hand, with no scene loaded. The
// PlayGamesScript itself is not created here, so a test can prepare progress before the
// component's first frame reads it.
class PlayGamesTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // Has to be set before a visit: a signed-out player's progress is not reported, and the
        // rule tests would then see empty sets.
        games.signedIn = true;
        auto* m = Make("Missions")->AddComponent<MissionManager>();
        MissionManager::Link = m;
        missions = m;
    }
    // Link is static and would otherwise carry this test's manager over into the next test of the
    // same process.
    void TearDown() override { MissionManager::Link.Reset(); }

    // `count` missions with `stars` normal stars and `hard` hard-mode stars.
    void SetMissions(int count, int stars, int hard = 0) {
        testing_support::SetPlayedMissions(*missions, count, stars, hard);
    }
    // One menu visit: the component's first frame and the frame its reports go out in.
    PlayGamesScript* Visit() {
        // The old component goes at once, so two of them never answer the same message. A pointer
        // kept from an earlier visit is dead after this line; tests read `script` afresh.
        if (script) engine::DestroyImmediate(script->gameObject());
        script = Make("PlayGames")->AddComponent<PlayGamesScript>();
        Step(2);
        return script;
    }
    // Gives the reported names as a set, so neither the order nor a repeated report shows; a test
    // that cares about repeats counts in games.reports itself. The check on the percentage is an
    // EXPECT because gtest's ASSERT macros need a function that returns void.
    std::set<std::string> Reported() const {
        std::set<std::string> names;
        for (const auto& r : games.reports) {
            EXPECT_EQ(r.percent, 100.0);
            names.insert(NameOf(r.id));
        }
        return names;
    }
    // Cuts the local prefix, so "local.achievement.Kill100" becomes "Kill100". An id without it,
    // such as "visit.3", comes back whole. Searching backwards from position 0 can match only at
    // the very start.
    static std::string NameOf(const std::string& id) {
        const std::string prefix = "local.achievement.";
        return id.rfind(prefix, 0) == 0 ? id.substr(prefix.size()) : id;
    }
    // The opposite way to NameOf, for tests that put raw ids into the held list or compare them
    // with raw reports.
    static std::string Id(const std::string& name) { return PlayGamesScript::AchievementId(name); }

    // Must stay above `games`: members are initialised in the order of declaration, and the
    // reference below binds to a part of this object.
    testing_support::FakeServices built{engine::BuildSettings::Load(engine::BuildSettings::DefaultFile())};
    testing_support::RecordingGameServices& games = built.games;
    MissionManager* missions = nullptr;
    // Null until the first visit. The component belongs to its game object; this is only a pointer
    // to the current one.
    PlayGamesScript* script = nullptr;
};

TEST_F(PlayGamesTest, EveryStoredProgressRuleAtItsEdges) {
    using S = StatisticsManager;
    // `set` writes the progress and `earned` is the complete result, so an achievement too many
    // fails the row just as a missing one does.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::set<std::string> earned;
    };
    // Kills and doors count only beyond their number: 100 kills earn nothing, 101 earn Kill100.
    // Missions count on reaching it, as with 40 for TakeLevel40. Hard-mode stars are summed over
    // missions: 20 missions with 3 stars make 60, enough for 21 but not for 66, and 22 make
    // exactly 66. The row of 40 hard missions has no normal stars and still earns Open9Basis and
    // TakeLevel40.
    const std::vector<Case> cases = {
        {"nothing", [] {}, {}},
        {"37 missions", [this] { SetMissions(37, 1); }, {}},
        {"38 missions", [this] { SetMissions(38, 1); }, {"Open9Basis"}},
        {"40 missions", [this] { SetMissions(40, 1); }, {"Open9Basis", "TakeLevel40"}},
        {"60 missions", [this] { SetMissions(60, 1); }, {"Open9Basis", "TakeLevel40", "TakeLevel60"}},
        {"80 missions", [this] { SetMissions(80, 1); },
         {"Open9Basis", "TakeLevel40", "TakeLevel60", "TakeLevel80"}},
        {"100 kills", [] { S::SetENEMIES_KILLED(100); }, {}},
        {"101 kills", [] { S::SetENEMIES_KILLED(101); }, {"Kill100"}},
        {"1001 kills", [] { S::SetENEMIES_KILLED(1001); }, {"Kill100", "Kill1000"}},
        {"10001 kills", [] { S::SetENEMIES_KILLED(10001); }, {"Kill100", "Kill1000", "Kill10000"}},
        {"9 hard missions", [this] { SetMissions(9, 0, 1); }, {"CountStarsHardMission7"}},
        {"10 hard missions, one star each", [this] { SetMissions(10, 0, 1); },
         {"CountHardMissionCimplite10", "CountStarsHardMission7"}},
        {"20 hard missions, three stars", [this] { SetMissions(20, 0, 3); },
         {"CountHardMissionCimplite10", "CountHardMissionCimplite20", "CountStarsHardMission7",
          "CountStarsHardMission21"}},
        {"22 hard missions, three stars", [this] { SetMissions(22, 0, 3); },
         {"CountHardMissionCimplite10", "CountHardMissionCimplite20", "CountStarsHardMission7",
          "CountStarsHardMission21", "CountStarsHardMission66"}},
        {"40 hard missions", [this] { SetMissions(40, 0, 1); },
         {"Open9Basis", "TakeLevel40", "CountHardMissionCimplite10", "CountHardMissionCimplite20",
          "CountHardMissionCimplite40", "CountStarsHardMission7", "CountStarsHardMission21"}},
        {"10 doors", [] { S::SetDOOR_OPENED(10); }, {}},
        {"11 doors", [] { S::SetDOOR_OPENED(11); }, {"UseTenDoor"}},
        {"won with one soul", [] { S::SetLAST_GAME_STARS(1); S::SetLAST_GAME_SOUL_SAFE(1); },
         {"OneSoulAtLastRound"}},
        {"won with two souls", [] { S::SetLAST_GAME_STARS(1); S::SetLAST_GAME_SOUL_SAFE(2); }, {}},
        {"lost, one soul stored", [] { S::SetLAST_GAME_STARS(0); S::SetLAST_GAME_SOUL_SAFE(1); }, {}},
        {"three stars", [] { S::SetLAST_GAME_STARS(3); S::SetLAST_GAME_SOUL_SAFE(10); },
         {"ThreeStarsAtLastRound"}},
        {"laser kill only", [this] { settings->SetInt(PlayGamesScript::KillBuyLaser, 1); }, {}},
        {"laser and rocket kills",
         [this] {
             // Both flags are needed; the row before sets the laser alone and earns nothing.
             settings->SetInt(PlayGamesScript::KillBuyLaser, 1);
             settings->SetInt(PlayGamesScript::KillBuyRocket, 1);
         },
         {"BreakTheLaw"}},
        {"5 bases", [] { S::SetCountUniqBasisInOneGame(5); }, {}},
        {"6 bases", [] { S::SetCountUniqBasisInOneGame(6); }, {"SixBasisInGame"}},
        {"9 bases", [] { S::SetCountUniqBasisInOneGame(9); }, {"SixBasisInGame", "AllBasisInGame"}},
        {"1 video", [this] { settings->SetInt(GameEvents::ShowRewardVideo, 1); }, {"WatchRewardVideo"}},
        {"39 videos", [this] { settings->SetInt(GameEvents::ShowRewardVideo, 39); },
         {"WatchRewardVideo"}},
        {"40 videos", [this] { settings->SetInt(GameEvents::ShowRewardVideo, 40); },
         {"WatchRewardVideo", "WatchRewardVideo40"}},
        {"no special spot", [this] { settings->SetInt(GameEvents::DontUseSpesialDropArea, 1); },
         {"LevelWithOutSpesialArea"}},
        {"soul flag", [this] { settings->SetInt(PlayGamesScript::SoulHack(), 1); }, {"SoulHack"}},
        {"endless 49", [this] { settings->SetInt(PlayGamesScript::INFINITY_TAG, 49); }, {}},
        {"endless 120", [this] { settings->SetInt(PlayGamesScript::INFINITY_TAG, 120); },
         {"InfinityLevel50", "InfinityLevel100"}},
        {"endless 150", [this] { settings->SetInt(PlayGamesScript::INFINITY_TAG, 150); },
         {"InfinityLevel50", "InfinityLevel100", "InfinityLevel150"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows must not build on each other. Without the wipe the 10001 kills of one row would
        // still earn their three tiers in the rows about missions that follow.
        settings->DeleteAll();
        SetMissions(0, 0);
        c.set();
        // The recorder outlives the component, so it is emptied before the visit whose reports are
        // compared.
        games.reports.clear();
        Visit();
        EXPECT_EQ(Reported(), c.earned);
    }
}

// INFINITY_TAG holds the current value and INFINITY_SAVE_TAG the one last sent; a score goes out
// when they differ. Going down counts as a change too: after 120 was sent, a stored 0 is sent as
// the second score.
TEST_F(PlayGamesTest, EndlessBestGoesToTheLeaderboardOncePerChange) {
    settings->SetInt(PlayGamesScript::INFINITY_TAG, 120);
    Visit();
    ASSERT_EQ(games.scores.size(), 1u);
    EXPECT_EQ(games.scores[0].score, 120);
    EXPECT_EQ(games.scores[0].leaderboardId, "local.leaderboard.endless");
    EXPECT_EQ(settings->GetInt(PlayGamesScript::INFINITY_SAVE_TAG), 120);
    // Called directly and checked without a Step: scores go out inside the call, unlike
    // achievement reports.
    script->CheckAllAchivements();
    EXPECT_EQ(games.scores.size(), 1u) << "the same best is not sent again";
    settings->SetInt(PlayGamesScript::INFINITY_TAG, 0); // the endless mode restarted
    script->CheckAllAchivements();
    ASSERT_EQ(games.scores.size(), 2u);
    EXPECT_EQ(games.scores[1].score, 0);
}

TEST_F(PlayGamesTest, ModuleSlotRules) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    ASSERT_NE(db, nullptr);
    ModulePrototype* A = DataAssetDatabase::FindModuleS("DamageUp", 1);
    ModulePrototype* A5 = DataAssetDatabase::FindModuleS("DamageUp", 5);
    ModulePrototype* B = DataAssetDatabase::FindModuleS("RangeUp", 1);
    ModulePrototype* L = DataAssetDatabase::FindModuleS("LevelUp", 1);
    ASSERT_TRUE(A && A5 && B && L);
    Element* fire = DataAssetDatabase::GetElementS(ElementType::Fire);
    // Ten null entries. The FullUpgrade row works only while the rule counts the upgrades without
    // looking into them.
    std::vector<Upgrade*> tenUpgrades(10, nullptr);
    // One prototype's setup: five slots, with or without a basis, and an upgrade list that holds
    // ten entries or none.
    struct Case {
        const char* what;
        ModuleSet slots;
        bool withBasis, fullUpgrades;
        std::set<std::string> earned;
    };
    // Gaps and mixtures mark the edges. Four equal modules around an empty slot earn PutThreeMods
    // but not EqualModule, which wants the same module in all five. FullUpgrade comes on top of
    // that only with the ten upgrades. Four LevelUp around a level 5 module earn ModuleLevel9, the
    // same four around a level 1 module do not. Without a basis even five equal modules earn
    // nothing.
    const std::vector<Case> cases = {
        {"no basis", {A, A, A, A, A}, false, true, {}},
        {"empty", {nullptr, nullptr, nullptr, nullptr, nullptr}, true, true, {}},
        {"one", {nullptr, nullptr, B, nullptr, nullptr}, true, true, {"putFirstModule"}},
        {"A A _ A A", {A, A, nullptr, A, A}, true, true, {"putFirstModule", "PutThreeMods"}},
        {"A A A A A", {A, A, A, A, A}, true, false, {"putFirstModule", "PutThreeMods", "EqualModule"}},
        {"A A A A A, fully upgraded", {A, A, A, A, A}, true, true,
         {"putFirstModule", "PutThreeMods", "EqualModule", "FullUpgrade"}},
        {"A A B A A", {A, A, B, A, A}, true, false, {"putFirstModule", "PutThreeMods"}},
        {"four LevelUp and a level 5", {L, L, A5, L, L}, true, false, {"putFirstModule", "PutThreeMods", "ModuleLevel9"}},
        {"four LevelUp and a level 1", {L, L, A, L, L}, true, false, {"putFirstModule", "PutThreeMods"}},
        {"five LevelUp", {L, L, L, L, L}, true, false, {"putFirstModule", "PutThreeMods", "EqualModule"}},
    };
    // One visit serves the whole table, so the component's memory has to be cleared by hand in the
    // loop.
    Visit();
    auto* prot = Make("Prototype")->AddComponent<Prototype>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prot->MyBasis = c.withBasis ? db->MyTowerBasis.at(0) : nullptr;
        prot->MyModes = c.slots;
        prot->MyElement = fire;
        prot->MyUpgrades = c.fullUpgrades ? tenUpgrades : std::vector<Upgrade*>{};
        games.reports.clear();
        // Without this, putFirstModule would be reported in the first row that earns it and be
        // missing from the later ones, since a confirmed id is not sent twice.
        script->unlockUchevement.clear();
        // The check only starts the reports; the frame after it lets them out.
        script->CheckPrototype(prot);
        Step(1);
        EXPECT_EQ(Reported(), c.earned);
    }
}

TEST_F(PlayGamesTest, EventDrivenRules) {
    Visit();
    auto* prot = Make("Prototype")->AddComponent<Prototype>();
    prot->MyBasis = DataAssetDatabase::Link()->MyTowerBasis.at(0);
    // Isolates one message: forgets earlier reports and confirmations, sends, then lets one frame
    // pass. As kQuiet accepts a message nobody hears, a lost subscription shows here as a missing
    // achievement and not as a messenger error.
    auto earnedBy = [&](const std::function<void()>& send) {
        games.reports.clear();
        script->unlockUchevement.clear();
        send();
        Step(1);
        return Reported();
    };
    using SetE = std::set<std::string>;
    Element* none = DataAssetDatabase::GetElementS(ElementType::None);
    Element* water = DataAssetDatabase::GetElementS(ElementType::Water);
    // Taking the element away sends the same message with the None element, which must not pass
    // for a first element.
    EXPECT_EQ(earnedBy([&] { Messenger<Prototype*, Element*>::Broadcast(GameEvents::ElementInPrototypeUpdated, prot, none, kQuiet); }), SetE{});
    EXPECT_EQ(earnedBy([&] { Messenger<Prototype*, Element*>::Broadcast(GameEvents::ElementInPrototypeUpdated, prot, water, kQuiet); }),
              SetE{"putFirstElement"});
    // The count is taken from the prototype's own list, so it is filled before the broadcast; the
    // upgrade in the message is null. 28 entries earn UpgradeBasis alone, 29 add Bassis30Lvl.
    prot->MyUpgrades.assign(28, nullptr);
    EXPECT_EQ(earnedBy([&] { Messenger<Prototype*, Upgrade*>::Broadcast(GameEvents::AddUpgradeToPrototype, prot, nullptr, kQuiet); }),
              SetE{"UpgradeBasis"});
    prot->MyUpgrades.assign(29, nullptr);
    EXPECT_EQ(earnedBy([&] { Messenger<Prototype*, Upgrade*>::Broadcast(GameEvents::AddUpgradeToPrototype, prot, nullptr, kQuiet); }),
              (SetE{"UpgradeBasis", "Bassis30Lvl"}));
    // The edge lies at the number itself: 9 earns nothing, 10 earns ReadBook.
    EXPECT_EQ(earnedBy([] { Messenger<int>::Broadcast(GameEvents::ReadEncyclopedia, 9, kQuiet); }), SetE{});
    EXPECT_EQ(earnedBy([] { Messenger<int>::Broadcast(GameEvents::ReadEncyclopedia, 10, kQuiet); }), SetE{"ReadBook"});
}

TEST_F(PlayGamesTest, PlatinumCountsTheUnlocksOfEarlierVisits) {
    // 34 achievements unlocked in earlier visits; this visit confirms one more.
    for (int i = 0; i < 34; ++i) games.achievements.push_back({"earlier." + std::to_string(i), 100.0});
    // Half done does not count as unlocked. If it did, the final count would be 37 and not 36.
    games.achievements.push_back({"half.done", 50.0});
    StatisticsManager::SetENEMIES_KILLED(101);
    Visit();
    // Platinum waits for Kill100 to be confirmed as the 35th unlock, 34 + 1, so it gets one more
    // frame. With Platina itself the list then holds 36.
    Step(1);
    EXPECT_EQ(Reported(), (std::set<std::string>{"Kill100", "Platina"}));
    EXPECT_EQ(script->unlockUchevement.size(), 36u);

    // Platinum already held: confirming it again starts nothing.
    games.reports.clear();
    // Now the 34 earlier unlocks, Kill100 and Platina are all held. The stored 101 kills still
    // satisfy their rule and UseTenDoor raises the count to 37, yet neither Kill100 nor Platina
    // goes out again.
    games.achievements.push_back({Id("Kill100"), 100.0});
    games.achievements.push_back({Id("Platina"), 100.0});
    StatisticsManager::SetDOOR_OPENED(11);
    Visit();
    Step(1);
    EXPECT_EQ(Reported(), std::set<std::string>{"UseTenDoor"}) << "nothing confirmed before is reported again";
}

TEST_F(PlayGamesTest, ThirtyFifthUnlockOfOneVisitTriggersPlatinumOnce) {
    Visit();
    // The ids are invented: the platinum rule counts unlocks and does not ask which they are. 34
    // stay one short of it.
    for (int i = 0; i < 34; ++i) script->UnlockAchievement("visit." + std::to_string(i), "Test");
    Step(1);
    EXPECT_EQ(Reported().count("Platina"), 0u);
    script->UnlockAchievement("visit.34", "Test");
    Step(2);
    // Counted in the raw list, because the set from Reported() would hide a second platinum
    // report. The final 36 are the 35 unlocks and Platina.
    EXPECT_EQ(std::count_if(games.reports.begin(), games.reports.end(),
                            [&](const auto& r) { return r.id == Id("Platina"); }),
              1);
    EXPECT_EQ(script->unlockUchevement.size(), 36u);
}

TEST_F(PlayGamesTest, FailedReportsAreRetriedAndSignedOutReportsNothing) {
    StatisticsManager::SetENEMIES_KILLED(101);
    // The recorder still notes a report that fails, so Kill100 is seen going out, but it must not
    // enter unlockUchevement. Remembering it there would stop the retry below.
    games.reportsSucceed = false;
    Visit();
    EXPECT_EQ(Reported(), std::set<std::string>{"Kill100"});
    EXPECT_TRUE(script->unlockUchevement.empty());
    games.reportsSucceed = true;
    games.reports.clear();
    // The same component is kept, so this shows a retry within one visit. Opening the screen and a
    // frame later Kill100 is out again, this time with success.
    PlayGamesScript::ShowAchievementsUI();
    Step(1);
    EXPECT_EQ(Reported(), std::set<std::string>{"Kill100"});
    EXPECT_EQ(games.achievementsScreens, 1);

    games.reports.clear();
    // The 101 kills are still stored, so the empty report list below comes from the missing
    // sign-in and not from a lack of progress.
    games.signedIn = false;
    games.signInSucceeds = false;
    settings->SetInt(GameEvents::NewGame, 0);
    games.authenticateCalls = 0;
    Visit();
    EXPECT_TRUE(games.reports.empty());
    EXPECT_EQ(games.authenticateCalls, 3) << "first frame, the first menu visit's retry, end of frame";
    // With NewGame at 1 the retry of the first menu visit drops out, leaving two of the three
    // sign-in attempts.
    settings->SetInt(GameEvents::NewGame, 1);
    games.authenticateCalls = 0;
    Visit();
    EXPECT_EQ(games.authenticateCalls, 2);
}

TEST_F(PlayGamesTest, ButtonsShowOnlyForASignedInPlayerWithServices) {
    auto* root = Make("Buttons");
    auto* ach = Make("Achievements", &root->transform());
    auto* rec = Make("Record", &root->transform());
    auto* more = Make("MoreGames", &root->transform());
    // Builds the component on a switched-off object so that its buttons are wired before it first
    // runs. MoreGames is turned off beforehand, so finding it active later proves that the
    // component turned it on.
    auto make = [&] {
        if (script) engine::DestroyImmediate(script->gameObject());
        more->SetActive(false);
        auto* go = Make("PlayGames");
        go->SetActive(false);
        script = go->AddComponent<PlayGamesScript>();
        script->AchivementsButton = ach;
        script->RecordButton = rec;
        script->MoreGamesButton = more;
        go->SetActive(true);
        Step(2);
    };
    games.signedIn = false;
    games.signInSucceeds = false;
    make();
    EXPECT_FALSE(ach->activeSelf());
    EXPECT_FALSE(rec->activeSelf());
    EXPECT_TRUE(more->activeSelf());
    games.signInSucceeds = true;
    games.signedIn = true; // a sign-in completed later
    // Sign-in alone is not enough: with this availability both buttons stay hidden, with 18 they
    // appear. No new component is made in between, so a running one has to notice the change
    // within a frame.
    built.phone.availability = 1;
    Step(1);
    EXPECT_FALSE(ach->activeSelf()) << "services not usable";
    built.phone.availability = 18;
    Step(1);
    EXPECT_TRUE(ach->activeSelf());
    EXPECT_TRUE(rec->activeSelf());
    PlayGamesScript::ShowLeaderboardsUI();
    EXPECT_EQ(games.leaderboardScreens, 1);
}

TEST_F(PlayGamesTest, SpecialSpotAchievementOnlyAfterAWonBattle) {
    // Needed before the broadcasts: a result sent with kQuiet while nobody listens would be lost
    // without an error.
    Make("Statistics")->AddComponent<StatisticsManager>();
    settings->SetInt(GameEvents::StartMissionLevel, 75);
    // The second number is the souls kept, so 0 of 10 is a defeat and 4 of 10 a win. No
    // PlayGamesScript exists yet at this point, so the visit can judge only by what was stored.
    Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, 10, 0, kQuiet); // lost
    Visit();
    EXPECT_EQ(Reported().count("LevelWithOutSpesialArea"), 0u);
    Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, 10, 4, kQuiet); // won
    // The reports are not cleared in between. The count was 0 before, so a 1 can only come from
    // the win.
    Visit();
    EXPECT_EQ(Reported().count("LevelWithOutSpesialArea"), 1u);
}

} // namespace
