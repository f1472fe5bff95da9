/*
 * Turns stored progress and game events into achievement and leaderboard reports. A rule calls
 * Unlock with a name, the build settings give the identifier, and a routine reports it at the end
 * of the frame. Identifiers the client confirms collect in unlockUchevement, which both stops
 * repeated reports and counts towards the platinum achievement. Start signs in, and on an
 * authenticated client loads earlier unlocks before running the rules. Awake and OnDestroy must
 * register and remove the same event handlers.
 */
#include "menus/PlayGamesScript.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "core/DataHolder.h"
#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StatisticsManager.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"
#include "modules/LevelUp.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

engine::Ref<PlayGamesScript> PlayGamesScript::link;
bool PlayGamesScript::ActivationSuccessful = false;

namespace {

// Looked up at each use instead of being kept. The result is null when no services exist, so
// callers test it first.
engine::GameServicesClient* Client() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? &services->gameServices() : nullptr;
}

void OnSignIn(bool) { PlayGamesScript::ActivationSuccessful = true; }

struct MissionCounts {
    int complete = 0;  // a star in normal or hard mode
    int hard = 0;      // a hard-mode star
    int hardStars = 0; // hard-mode stars summed
};

// Without a mission manager all counts stay zero, and then no mission rule passes.
MissionCounts CountMissions() {
    MissionCounts c;
    if (MissionManager* missions = MissionManager::Link.get()) {
        c.complete = missions->GetCountMissionComplite();
        c.hard = missions->GetCountHardMissionComplite();
        c.hardStars = missions->GetCountStarsHardMissionComplite();
    }
    return c;
}

// Compares the exact class, so a class derived from LevelUp would not count as one.
bool IsExactlyLevelUp(const ModulePrototype& m) { return typeid(m) == typeid(LevelUp); }

} // namespace

// "Kill100" is looked up under "gameServices/achievements/Kill100". Without services the result is
// empty, which Unlock treats like a missing identifier.
std::string PlayGamesScript::AchievementId(const std::string& name) {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->buildSettings().GetString("gameServices/achievements/" + name) : std::string();
}

std::string PlayGamesScript::leaderBordId() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->buildSettings().GetString("gameServices/leaderBordId") : std::string();
}

std::string PlayGamesScript::SoulHack() { return AchievementId("SoulHack"); }

// The achievements and record buttons stay hidden until ShowButtons runs for a signed-in player.
// The event handlers are registered here, so they work whether or not sign-in succeeds.
void PlayGamesScript::Awake() {
    if (engine::GameObject* b = AchivementsButton.get()) b->SetActive(false);
    if (engine::GameObject* b = RecordButton.get()) b->SetActive(false);
    if (engine::GameObject* b = MoreGamesButton.get()) b->SetActive(false);
    link = this;
    if (engine::GameObject* b = MoreGamesButton.get()) b->SetActive(true);
    Messenger<Prototype*, Element*>::AddListener(GameEvents::ElementInPrototypeUpdated,
                                                 {this, &PlayGamesScript::OnElementUpdated});
    Messenger<Prototype*, Upgrade*>::AddListener(GameEvents::AddUpgradeToPrototype,
                                                 {this, &PlayGamesScript::OnAddUpgrade});
    Messenger<int>::AddListener(GameEvents::SavePrototype, {this, &PlayGamesScript::OnSavePrototype});
    Messenger<int>::AddListener(GameEvents::ReadEncyclopedia, {this, &PlayGamesScript::OnReadEncyclopedia});
    // Lets OnDestroy skip the removal for an instance whose Awake has not run.
    subscribed_ = true;
}

void PlayGamesScript::OnDestroy() {
    // A newer instance may have taken the link in its own Awake, so it is cleared only while it
    // still points here.
    if (link.get() == this) link.Reset();
    if (!subscribed_) return;
    Messenger<Prototype*, Element*>::RemoveListener(GameEvents::ElementInPrototypeUpdated,
                                                    {this, &PlayGamesScript::OnElementUpdated});
    Messenger<Prototype*, Upgrade*>::RemoveListener(GameEvents::AddUpgradeToPrototype,
                                                    {this, &PlayGamesScript::OnAddUpgrade});
    Messenger<int>::RemoveListener(GameEvents::SavePrototype, {this, &PlayGamesScript::OnSavePrototype});
    Messenger<int>::RemoveListener(GameEvents::ReadEncyclopedia, {this, &PlayGamesScript::OnReadEncyclopedia});
    subscribed_ = false;
}

void PlayGamesScript::Start() {
    engine::GameServicesClient* client = Client();
    if (!client) {
        engine::Log::Warning("PlayGamesScript: no game-services client; nothing is reported");
        return;
    }
    client->Authenticate(&OnSignIn);
    StartRoutine(SecondSignIn());
    const int newGame = engine::Settings::Current().GetInt(GameEvents::NewGame, 0);
    // This is true only when the client is signed in by the time the call above returns. When
    // sign-in completes later, Update brings up the buttons.
    if (client->IsAuthenticated()) {
        SignedInChecks();
        ShowButtons();
    } else if (newGame == 0) {
        client->Authenticate(&OnSignIn);
    }
}

// Static, so the routine needs no live instance after its wait. An exception from the client is
// logged and goes no further.
engine::Routine PlayGamesScript::SecondSignIn() {
    co_await engine::EndOfFrame{};
    try {
        if (engine::GameServicesClient* client = Client()) client->Authenticate(&OnSignIn);
    } catch (const std::exception& e) {
        engine::Log::Error("PlayGamesScript: sign-in failed: ", e.what());
    }
}

void PlayGamesScript::SignedInChecks() {
    engine::GameServicesClient* client = Client();
    if (!client) return;
    // The unlocks of earlier visits count towards the platinum achievement too.
    engine::Ref<PlayGamesScript> self(this);
    // The list may arrive after this component is destroyed, so the callback holds a Ref and tests
    // it instead of capturing this.
    client->LoadAchievements([self](const std::vector<engine::AchievementProgress>& all) {
        PlayGamesScript* s = self.get();
        if (!s) return;
        for (const auto& a : all)
            if (a.completed() && !s->Confirmed(a.id)) s->unlockUchevement.push_back(a.id);
        // Runs after the merge above, so that UnlockRoutine finds the earlier unlocks in the list
        // and does not report them again.
        s->CheckAllAchivements();
        const std::string platina = AchievementId("Platina");
        // Covers a player who already has 35 unlocks and gets no further confirmation that would
        // trigger the platinum check in UnlockRoutine.
        if (s->unlockUchevement.size() >= PlatinaCount && !s->Confirmed(platina)) s->UnlockAchievement(platina, "Platina");
    });
}

void PlayGamesScript::ShowButtons() {
    if (engine::GameObject* b = AchivementsButton.get()) b->SetActive(true);
    if (engine::GameObject* b = RecordButton.get()) b->SetActive(true);
}

// Polls each frame while both buttons are hidden. As soon as either is active it returns early,
// which also spares the availability query.
void PlayGamesScript::Update() {
    engine::GameObject* a = AchivementsButton.get();
    engine::GameObject* r = RecordButton.get();
    if (!a || !r || a->activeSelf() || r->activeSelf()) return;
    engine::GameServicesClient* client = Client();
    if (client && IsPlayServicesAvailable() && client->IsAuthenticated()) ShowButtons();
}

// Three result codes count as available. Missing services or an exception from the phone call
// count as unavailable, so Update simply tries again on the next frame.
bool PlayGamesScript::IsPlayServicesAvailable() {
    engine::Services* services = engine::Services::CurrentOrNull();
    if (!services) return false;
    try {
        const int code = services->phone().GameServicesAvailability();
        return code == 0 || code == 2 || code == 18;
    } catch (const std::exception&) {
        return false;
    }
}

bool PlayGamesScript::Confirmed(const std::string& id) const {
    return std::find(unlockUchevement.begin(), unlockUchevement.end(), id) != unlockUchevement.end();
}

// The name is part of a build-settings key, so its spelling must match that key exactly, as in
// "CountHardMissionCimplite10". Rules may call this again for an achievement already earned,
// because UnlockRoutine drops confirmed identifiers.
void PlayGamesScript::Unlock(const char* name) {
    const std::string id = AchievementId(name);
    if (id.empty()) {
        engine::Log::Warning("PlayGamesScript: the build names no identifier for achievement ", name);
        return;
    }
    UnlockAchievement(id, name);
}

// A request made while signed out is dropped, not queued. Rules over stored progress ask again at
// the next CheckAllAchivements, while event rules wait for their event to recur.
void PlayGamesScript::UnlockAchievement(const std::string& id, const std::string& type) {
    engine::GameServicesClient* client = Client();
    if (!client || !client->LocalUser() || !client->IsAuthenticated()) return;
    StartRoutine(UnlockRoutine(engine::Ref<PlayGamesScript>(this), id, type));
}

// The strings are taken by value because the routine resumes after its caller has returned, when
// references to the caller's locals would dangle.
engine::Routine PlayGamesScript::UnlockRoutine(engine::Ref<PlayGamesScript> self, std::string id, std::string type) {
    co_await engine::EndOfFrame{};
    PlayGamesScript* s = self.get();
    engine::GameServicesClient* client = Client();
    // The conditions are tested again after the wait, since the component, the sign-in state or
    // the list may have changed by the end of the frame.
    if (!s || !client || s->Confirmed(id) || !client->LocalUser() || !client->IsAuthenticated()) co_return;
    client->ReportProgress(id, 100.0, [self, id, type](bool success) {
        PlayGamesScript* s = self.get();
        // Two requests for one achievement can both be sent before either is confirmed. The second
        // answer stops here, otherwise the duplicate entry would count twice towards PlatinaCount.
        if (!s || !success || s->Confirmed(id)) return;
        engine::Log::Info(type, " True");
        s->unlockUchevement.push_back(id);
        const std::string platina = AchievementId("Platina");
        // With 34 entries in the list, the next confirmation makes 35 and requests platinum. The
        // identifier test keeps platinum's own confirmation from requesting it again.
        if (s->unlockUchevement.size() >= PlatinaCount && id != platina) s->UnlockAchievement(platina, "Platina");
    });
}

// Thresholds are nested, so a high value also claims the lower steps: 1500 kills unlock Kill100
// and Kill1000 but not Kill10000. The method can run any number of times, as confirmed
// achievements are filtered out later.
void PlayGamesScript::CheckAllAchivements() {
    engine::Settings& settings = engine::Settings::Current();
    const MissionCounts m = CountMissions();
    using S = StatisticsManager;

    if (m.complete >= 38) Unlock("Open9Basis");
    const int kills = S::ENEMIES_KILLED();
    // The kill and door limits are strict, so 100 kills are not enough and 101 are. The mission,
    // star and endless limits include their own value.
    if (kills > 100) {
        Unlock("Kill100");
        if (kills > 1000) {
            Unlock("Kill1000");
            if (kills > 10000) Unlock("Kill10000");
        }
    }
    if (m.hard >= 10) {
        Unlock("CountHardMissionCimplite10");
        if (m.hard >= 20) {
            Unlock("CountHardMissionCimplite20");
            if (m.hard >= 40) Unlock("CountHardMissionCimplite40");
        }
    }
    if (m.hardStars >= 7) {
        Unlock("CountStarsHardMission7");
        if (m.hardStars >= 21) {
            Unlock("CountStarsHardMission21");
            if (m.hardStars >= 66) Unlock("CountStarsHardMission66");
        }
    }
    if (S::DOOR_OPENED() > 10) Unlock("UseTenDoor");
    if (S::LAST_GAME_STARS() >= 1 && S::LAST_GAME_SOUL_SAFE() == 1) Unlock("OneSoulAtLastRound");
    if (S::LAST_GAME_STARS() == 3) Unlock("ThreeStarsAtLastRound");
    engine::Log::Info("GetCountMissionComplite ", m.complete);
    if (m.complete >= 40) {
        Unlock("TakeLevel40");
        if (m.complete >= 60) {
            Unlock("TakeLevel60");
            if (m.complete >= 80) Unlock("TakeLevel80");
        }
    }
    if (settings.GetInt(KillBuyLaser, 0) == 1 && settings.GetInt(KillBuyRocket, 0) == 1) Unlock("BreakTheLaw");
    const int bases = S::CountUniqBasisInOneGame();
    if (bases >= 6) {
        Unlock("SixBasisInGame");
        if (bases >= 9) Unlock("AllBasisInGame");
    }
    const int videos = settings.GetInt(GameEvents::ShowRewardVideo, 0);
    if (videos >= 1) {
        Unlock("WatchRewardVideo");
        if (videos >= 40) Unlock("WatchRewardVideo40");
    }
    if (settings.GetInt(GameEvents::DontUseSpesialDropArea, 0) == 1) Unlock("LevelWithOutSpesialArea");
    const std::string soulFlag = SoulHack();
    // An empty identifier gives no key to read, so the rule is skipped before Unlock would log a
    // warning.
    if (!soulFlag.empty() && settings.GetInt(soulFlag, 0) == 1) Unlock("SoulHack");

    // The record step.
    const int best = settings.GetInt(INFINITY_TAG, 0);
    // Compares for difference, not for growth, so a lower level after a restart is sent too: with
    // 60 saved and a new best of 3, the 3 is sent and saved. An unchanged level is not sent again.
    if (best != settings.GetInt(INFINITY_SAVE_TAG, 0)) {
        settings.SetInt(INFINITY_SAVE_TAG, best);
        AddScoreToLeaderboard(leaderBordId(), best);
    }
    if (best >= 50) {
        Unlock("InfinityLevel50");
        if (best >= 100) {
            Unlock("InfinityLevel100");
            if (best >= 150) Unlock("InfinityLevel150");
        }
    }
}

// Runs the rules first so that progress made since the last check is claimed. The client's screen
// opens even when no instance is linked.
void PlayGamesScript::ShowAchievementsUI() {
    if (PlayGamesScript* s = link.get()) s->CheckAllAchivements();
    if (engine::GameServicesClient* client = Client()) client->ShowAchievementsUI();
}

void PlayGamesScript::ShowLeaderboardsUI() {
    if (engine::GameServicesClient* client = Client()) client->ShowLeaderboardUI();
}

void PlayGamesScript::AddScoreToLeaderboard(const std::string& leaderboardId, int64_t score) {
    if (engine::GameServicesClient* client = Client()) client->ReportScore(score, leaderboardId, [](bool) {});
}

// Looks only at the mission number, so the caller decides when the mission qualifies. Once the
// flag is set, later calls return at once. A missing level reads as 1, which is not in the list,
// while 75 sets the flag.
void PlayGamesScript::CheckForUseDropArea() {
    engine::Settings& settings = engine::Settings::Current();
    if (settings.GetInt(GameEvents::DontUseSpesialDropArea) != 0) return;
    const int level = settings.GetInt(GameEvents::StartMissionLevel, 1);
    if (std::find(missionWithSpesialDropArea.begin(), missionWithSpesialDropArea.end(), level) !=
        missionWithSpesialDropArea.end())
        settings.SetInt(GameEvents::DontUseSpesialDropArea, 1);
}

void PlayGamesScript::OnElementUpdated(Prototype* prototype, Element* element) {
    // An element of type None means the slot was emptied, which earns nothing.
    if (element && element->EType != ElementType::None) {
        Unlock("putFirstElement");
        CheckPrototype(prototype);
    }
}

void PlayGamesScript::OnAddUpgrade(Prototype* prototype, Upgrade*) {
    Unlock("UpgradeBasis");
    // Needs at least 29 entries in MyUpgrades.
    if (prototype && prototype->MyUpgrades.size() > 28) Unlock("Bassis30Lvl");
    CheckPrototype(prototype);
}

// The event carries only an index, which the store resolves. Without a store CheckPrototype
// receives null and returns.
void PlayGamesScript::OnSavePrototype(int index) {
    DataHolder* store = DataHolder::Link.get();
    CheckPrototype(store ? store->GetPrototype(index) : nullptr);
}

void PlayGamesScript::OnReadEncyclopedia(int count) {
    if (count >= 10) Unlock("ReadBook");
}

// Looks at the first five slots, and slots beyond the end of MyModes count as empty. The rules
// form a ladder of one, three and five filled slots, and the method leaves at the first step not
// reached.
void PlayGamesScript::CheckPrototype(Prototype* prototype) {
    if (!prototype || !prototype->MyBasis) return;
    int filled = 0, levelUps = 0;
    bool levelFive = false, allEqual = true;
    const ModulePrototype* before = nullptr;
    for (size_t i = 0; i < 5; ++i) {
        const ModulePrototype* mod = i < prototype->MyModes.size() ? prototype->MyModes[i] : nullptr;
        if (mod) {
            ++filled;
            // A LevelUp does not set levelFive whatever its own level. The last rule therefore
            // means four LevelUp modules and one other module at level 5.
            if (IsExactlyLevelUp(*mod)) ++levelUps;
            else if (mod->level == 5) levelFive = true;
            // Only neighbouring slots are compared, and an empty slot breaks the chain. That is
            // enough because allEqual is read only when all five slots are filled.
            if (i > 0 && before && before->SpriteName() != mod->SpriteName()) allEqual = false;
        }
        before = mod;
    }
    if (filled < 1) return;
    Unlock("putFirstModule");
    if (filled < 3) return;
    Unlock("PutThreeMods");
    if (filled != 5) return;
    const Element* element = prototype->MyElement;
    // Needs all five slots filled, at least 10 upgrades and a real element at the same time.
    if (prototype->MyUpgrades.size() > 9 && element && element->EType != ElementType::None) Unlock("FullUpgrade");
    if (allEqual) Unlock("EqualModule");
    if (levelFive && levelUps == 4) Unlock("ModuleLevel9");
}

} // namespace game
