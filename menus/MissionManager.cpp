/*
 * Keeps the campaign's progress in memory and in the stored settings, and carries a choice of
 * mission through to the payment of its battle. Awake fills missionItems; SetMission notes the
 * record and the mode, the mission window's callback runs StartLevel, and the end-of-battle
 * message brings MissionComplete, which raises the chosen record, saves it and announces the
 * rewards. selectMission and MissionT hold the choice across the scene change, so the object has
 * to outlive the menu. Endless runs are paid by dopLevel and one stored best level instead of a
 * record. LoadMission and the static methods built on it read the settings and work on separate
 * records.
 */
#include "menus/MissionManager.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/DataAssetDatabase.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "core/StatisticsManager.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "core/StoredRecordBackup.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/Settings.h"
#include "engine/storage/XmlRecord.h"
#include "engine/util/Log.h"
#include "menus/MissionWindow.h"
#include "menus/PlayGamesScript.h"
#include "core/MyAssetStaticManager.h"
#include "core/UnitStats.h"

namespace game {

engine::Ref<MissionManager> MissionManager::Link;

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
constexpr const char* kRewardOrigin = "RewardForMissionOrigin";

engine::Settings& Store() { return engine::Settings::Current(); }

// Stars go from 0 to 3; any other number makes the record unreadable.
void CheckStoredNumbers(const MissionItem& item) {
    const std::pair<const char*, int> stars[] = {{"Stars", item.Stars}, {"StarsInHardMode", item.StarsInHardMode}};
    // The throw is a RecordError so that the catch in ReadStored treats a bad number just like a
    // bad text.
    for (const auto& [name, v] : stars)
        if (v < 0 || v > 3)
            throw engine::RecordError(std::string("MissionItem/") + name + ": " + std::to_string(v) + " is out of range");
}

// The reading of a stored record; false, with a warning, for a text that is not a record.
bool ReadStored(const std::string& key, const std::string& text, MissionItem& into) {
    try {
        // The numbers are checked only after `into` has been filled, so on failure it can hold
        // stored values. Callers drop it and go on with a Fresh record.
        engine::ReadXmlRecord(text, into);
        CheckStoredNumbers(into);
        return true;
    } catch (const engine::RecordError& e) {
        // Kept aside: the next save of this mission would otherwise overwrite it.
        const std::string backup = StoredRecordBackup::KeepAside(key, text);
        engine::Log::Warning("mission record '", key, "' cannot be read, using a fresh one (", e.what(),
                             "); kept under '", backup, "'");
        return false;
    }
}

// Name, level and key are set together, so the record can be written at once under its own key.
std::shared_ptr<MissionItem> Fresh(const std::string& name, int level) {
    auto item = std::make_shared<MissionItem>();
    item->Level = level;
    item->LevelName = name;
    item->LevelKey = MissionManager::MissionKey(name, level);
    return item;
}

// 6 × (level + 1)^1.45 in single precision, truncated.
int EndlessGold(int level) {
    // Level 3 gives 6 × 4^1.45 = 44.8, so 44; level 15 gives 334.
    return static_cast<int>(6.0f * std::pow(static_cast<float>(level + 1), 1.45f));
}
} // namespace

// --- creation

void MissionManager::Awake() {
    // A second copy leaves before it subscribes. Its subscribed_ stays false, so its OnDestroy
    // takes neither the listeners nor Link from the kept instance.
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    // Has to be read before FullLoading, which acts on it. Settings without this key count as 1,
    // and then every mission gets a fresh record.
    clearStart = Store().GetInt(GameEvents::CLEAR_START, 1) == 1;
    Link = this;
    FullLoading();
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, {this, &MissionManager::MissionComplete});
    Messenger<bool, int, int>::AddListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                           {this, &MissionManager::ForceAvalebleStateChangeR});
    Messenger<MissionWindow*>::AddListener(InitWindowEvent, {this, &MissionManager::InitWindow});
    subscribed_ = true;
    engine::DontDestroyOnLoad(gameObject());
}

// Each removal must name the same event, argument types and method as its subscription in Awake,
// or the Messenger would keep a listener on a destroyed object.
void MissionManager::OnDestroy() {
    if (subscribed_) {
        Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, {this, &MissionManager::MissionComplete});
        Messenger<bool, int, int>::RemoveListener(GameEvents::ForseWaveAvalebleStateChangeR,
                                                  {this, &MissionManager::ForceAvalebleStateChangeR});
        Messenger<MissionWindow*>::RemoveListener(InitWindowEvent, {this, &MissionManager::InitWindow});
        subscribed_ = false;
    }
    if (Link.get() == this) Link.Reset();
}

void MissionManager::FullLoading() {
    missionItems.clear();
    bool locked = false;
    for (size_t i = 0; i < listMission.size(); ++i) {
        const Mission* asset = listMission[i];
        if (!asset) {
            engine::Log::Error("MissionManager on ", gameObject()->name, ": listMission[", i,
                               "] names no mission; it is left out of the campaign");
            // Skipping an entry makes missionItems shorter than listMission, so an index into one
            // list does not have to fit the other.
            continue;
        }
        auto item = Fresh(asset->LevelName, asset->Level);
        const std::string text = Store().GetStoredText(item->LevelKey);
        if (!text.empty() && !clearStart) {
            MissionItem read;
            // An unreadable record counts as a fresh one; its text stays stored until the next win.
            if (ReadStored(item->LevelKey, text, read)) {
                // The text was read into a separate record, so a failed reading leaves `item`
                // fresh. A stored IsBlock is not taken over: the lock is worked out below from the
                // stars.
                item->Stars = read.Stars;
                item->LevelKey = read.LevelKey;
                item->Level = read.Level;
                item->StarsInHardMode = read.StarsInHardMode;
                item->LevelName = read.LevelName;
                item->CompliteChallenge = read.CompliteChallenge;
            }
        }
        // Every mission up to the first one without a star in either mode is open.
        item->IsBlock = locked;
        if (item->Stars == 0 && item->StarsInHardMode == 0) locked = true;
        if (clearStart) {
            ActivateMission(item);
            Write(*item);
        }
        missionItems.push_back(item);
    }
    // One flush for the whole reset, after the last record has been written.
    if (clearStart) Store().Save();
}

// --- choosing and loading a battle

void MissionManager::SetMission(std::shared_ptr<MissionItem> item, MissionType type) {
    if (!item) {
        engine::Log::Error("MissionManager: SetMission without a mission");
        return;
    }
    MissionT = type;
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(item->Level);
    if (!asset) {
        engine::Log::Error("MissionManager: no mission asset for level ", item->Level, "; nothing is chosen");
        return;
    }
    // Worked out while `item` still holds the record; the move below leaves it empty.
    lastChaliangeState = !asset->HaveChalange    ? ChaliangeState::None
                         : item->CompliteChallenge ? ChaliangeState::Complite
                                                   : ChaliangeState::NonComplite;
    selectMission = std::move(item);
    const UnitStatsPool* pool =
        MyAssetStaticManager::Link ? MyAssetStaticManager::Link->GetUnitStatsPoolByLevel(asset->Level) : nullptr;
    Store().SetInt(GameEvents::StartMissionLevel, asset->Level);
    // Only a challenge has its own soul count; the other modes start with CountSoul.
    Store().SetInt(GameEvents::StartSoul, type == MissionType::CHALIENGE ? asset->CountSoulChallenge : asset->CountSoul);
    if (MissionWindow* w = window.get()) {
        if (!pool) engine::Log::Warning("MissionManager: no unit stats pool for level ", asset->Level);
        // Stands in for a missing pool, so the window is still filled and can start the level. It
        // must live until the call below has returned, because `p` may refer to it.
        const UnitStatsPool none;
        const UnitStatsPool& p = pool ? *pool : none;
        w->SetMission(std::to_string(asset->Level), lastChaliangeState, selectMission->Stars,
                      selectMission->StarsInHardMode, p.Count, p.AirUnit, p.WaterUnit, p.EarthUnit, p.FireUnit,
                      [this] { StartLevel(); }, MissionT == MissionType::INFINITY_MODE);
    }
}

void MissionManager::InitWindow(MissionWindow* wnd) { window = wnd; }

void MissionManager::StartLevel() {
    if (!selectMission) {
        engine::Log::Error("MissionManager: StartLevel before a mission was chosen");
        return;
    }
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(selectMission->Level);
    if (!asset) {
        engine::Log::Error("MissionManager: no mission asset for level ", selectMission->Level, "; no level is loaded");
        return;
    }
    // Counted after both checks, so a start that is refused does not raise the number of games. It
    // is counted before the scene is loaded, whatever becomes of the loading.
    StatisticsManager::SetGAMES_PLAYED(StatisticsManager::GAMES_PLAYED() + 1);
    // A second start replaces the one still waiting, so loading_ follows one routine at a time.
    if (loading_.running()) StopRoutine(loading_);
    loading_ = StartRoutine(LoadLevelWithProgress(asset->LevelName, minTime));
}

// The parameters are taken by value because the coroutine runs on after its caller has returned,
// when a reference to the caller's string could be dangling.
engine::Routine MissionManager::LoadLevelWithProgress(std::string sceneName, float minTime,
                                                      std::function<void()> onFailure) {
    Messenger<>::Broadcast(GameEvents::ShowLoadingView, kQuiet);
    FirebaseInit::LoadSceneStart(sceneName);
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::Current().LoadSceneAsync(sceneName);
    // Holds the scene back once it is loaded, so that minTime can pass behind the overlay before
    // the switch.
    op->allowSceneActivation = false;
    // The wait for minTime counts game seconds, which do not pass at time scale 0. A battle
    // started from a paused game would stay behind the overlay.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
    while (op->progress() < 0.9f) {
        // An operation that is done while its progress is still below 0.9 is taken as failed.
        // Without this test the loop would poll for ever.
        if (op->isDone()) {
            // A missing or bad scene: the menu stays, without its overlay.
            engine::Log::Error("MissionManager: the level '", sceneName, "' cannot be loaded");
            for (const std::string& p : op->problems()) engine::Log::Error("  ", p);
            Messenger<>::Broadcast(GameEvents::HideLoadingView, kQuiet);
            if (onFailure) onFailure();
            co_return;
        }
        co_await engine::Seconds{0.1};
    }
    // The wait comes on top of the loading time: a scene ready after 0.4 seconds with a minTime of
    // 1.5 is let in after about 1.9.
    co_await engine::Seconds{minTime};
    op->allowSceneActivation = true;
}

// --- the result

int MissionManager::StarsFor(int maxSoul, int soul) {
    // Zero is tested first because the limits below would rate it as 1 star. Of 20 souls, 7 kept
    // give 1 star, 10 give 2 and 19 give 3.
    if (soul == 0) return 0;
    if (static_cast<float>(maxSoul) * 0.4f > static_cast<float>(soul)) return 1;
    if (static_cast<float>(maxSoul) * 0.9f > static_cast<float>(soul)) return 2;
    return 3;
}

// The order matters: the reward is worked out against the old record, then the record is raised
// and saved, then gold and crystals are announced, and the level's completion comes last with the
// final numbers. With no chosen mission or no asset nothing is paid, but the completion is still
// sent.
void MissionManager::MissionComplete(int maxSoul, int soul) {
    int stars = 0, gold = 0, crystals = 0;
    // An endless run touches no mission record, and its completion is sent with 0 stars and 0
    // crystals.
    if (MissionT == MissionType::INFINITY_MODE) {
        gold = CollectGold();
        Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, gold, ResourceOrigin::Earned, kQuiet);
        FirebaseInit::EarnCurrency(0, gold, kRewardOrigin);
    } else {
        stars = StarsFor(maxSoul, soul);
        Mission* asset = selectMission ? DataAssetDatabase::GetMissionbyLevelS(selectMission->Level) : nullptr;
        if (selectMission && !asset)
            engine::Log::Error("MissionManager: no mission asset for level ", selectMission->Level, "; nothing is paid");
        if (asset) {
            MissionItem& r = *selectMission;
            // Multiplied before dividing, to lose less to truncation: 2 stars of 50 gold give 100
            // / 3 = 33, while 50 / 3 first would give 2 × 16 = 32.
            const int baseGold = stars * asset->Gold / 3;
            switch (MissionT) {
            case MissionType::HARD:
                gold = static_cast<int>(static_cast<float>(baseGold) * asset->GoldFactor);
                // Gold is paid for every starred win, crystals only for stars above the record, so
                // the old value must still be there at this point. Going from 1 to 3 stars at 5
                // crystals per star and a factor of 1.5 pays 10 × 1.5 = 15.
                if (stars > r.StarsInHardMode)
                    crystals = static_cast<int>(static_cast<float>(asset->CrystalPerStar * (stars - r.StarsInHardMode)) *
                                                asset->GoldFactor);
                if (stars > r.StarsInHardMode) r.StarsInHardMode = stars;
                break;
            case MissionType::CHALIENGE:
                // One star is enough, and the full reward is paid once: CompliteChallenge makes
                // later wins worth 0. Neither star count changes here, so a challenge win alone
                // does not unlock the next mission.
                if (stars >= 1 && !r.CompliteChallenge) {
                    gold = asset->Gold;
                    crystals = 3 * asset->CrystalPerStar;
                    r.CompliteChallenge = true;
                }
                break;
            default:
                gold = baseGold;
                // The record only goes up. A replay with equal or fewer stars still pays its gold,
                // but no crystals.
                if (stars > r.Stars) {
                    crystals = asset->CrystalPerStar * (stars - r.Stars);
                    r.Stars = stars;
                }
                break;
            }
            SaveMision(selectMission);
            Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, gold, ResourceOrigin::Earned, kQuiet);
            Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, crystals, ResourceOrigin::Earned, kQuiet);
            FirebaseInit::EarnCurrency(crystals, gold, kRewardOrigin);
        }
    }
    try {
        Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, stars, gold, crystals, kQuiet);
    } catch (const std::exception& e) {
        // The rewards are paid and the record saved; a failing listener must still leave a trace.
        engine::Log::Error("MissionManager: a \"level_complite\" listener failed: ", e.what());
    } catch (...) {
        engine::Log::Error("MissionManager: a \"level_complite\" listener failed");
    }
}

int MissionManager::CollectGold() {
    // The former best is read before it is overwritten, because the payment below depends on it.
    const int old = Store().GetInt(PlayGamesScript::INFINITY_TAG, 0);
    if (dopLevel > old) Store().SetInt(PlayGamesScript::INFINITY_TAG, dopLevel);
    const int level = dopLevel;
    // Level 2 pays the base gold alone and anything lower pays nothing; the formula starts at
    // level 3.
    if (level == 2) return minGold;
    if (level < 3) return 0;
    const int c = EndlessGold(level);
    // The level the endless driver resumed from: a resumed run pays only beyond it.
    const int resume = old / 5 * 5;
    // Takes off what the levels up to the resume point are worth. With a best of 12 the run
    // resumed from 10; reaching 15 pays 334 - 194 + 30 = 170 at a minGold of 30. A best below 5
    // gives a resume of 0 and the full sum, such as 30 + 44 = 74 for level 3.
    if (resume >= 1) return c - EndlessGold(resume) + minGold;
    return minGold + c;
}

// Just keeps the latest report; CollectGold reads it when the run ends.
void MissionManager::ForceAvalebleStateChangeR(bool, int, int dopLevels) { dopLevel = dopLevels; }

// --- saving and unlocking

void MissionManager::Write(const MissionItem& item) { Store().SetString(item.LevelKey, engine::WriteXmlRecord(item)); }

// Only `item` is written, not the neighbour it unlocks. That lock is not lost, since FullLoading
// derives it again from the stars.
void MissionManager::SaveMision(const std::shared_ptr<MissionItem>& item) {
    ActivateMission(item);
    if (!item) return;
    Write(*item);
    // Flushed at once: a crash after a battle must not lose the progress the rewards were paid for.
    Store().Save();
}

void MissionManager::ActivateMission(const std::shared_ptr<MissionItem>& item) {
    if (!item) return;
    const bool won = item->Stars > 0 || item->StarsInHardMode > 0;
    // Records are matched by key and not by pointer, so a separately loaded copy unlocks the live
    // successor too. The bound is written as i + 1 because size() - 1 would wrap round on an empty
    // list. Locks are only opened here, never closed.
    for (size_t i = 0; i + 1 < missionItems.size(); ++i)
        if (missionItems[i] && missionItems[i]->LevelKey == item->LevelKey && won && missionItems[i + 1])
            missionItems[i + 1]->IsBlock = false;
}

void MissionManager::SaveAllMission() {
    // Goes over a copy of the list and flushes the settings once for each record.
    for (const auto& item : std::vector<std::shared_ptr<MissionItem>>(missionItems)) SaveMision(item);
}

// Picks the record directly, without SetMission: no start keys are stored and the mission window
// is not filled.
void MissionManager::SetFirstMission() {
    if (missionItems.empty() || !missionItems.front()) {
        engine::Log::Error("MissionManager: no first mission to start");
        return;
    }
    selectMission = missionItems.front();
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(selectMission->Level);
    if (!asset) {
        engine::Log::Error("MissionManager: no mission asset for level ", selectMission->Level);
        return;
    }
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoul, asset->StartEnergy, kQuiet);
}

void MissionManager::SetOpenMission(int level) {
    // Compares the position in the list, counted from 0, not the record's Level: a `level` of 3
    // gives three stars to the first three records. Hard-mode stars and challenges stay as they
    // are.
    for (size_t i = 0; i < missionItems.size(); ++i)
        if (missionItems[i]) missionItems[i]->Stars = static_cast<int>(i) < level ? 3 : 0;
    SaveAllMission();
}

// --- counters

int MissionManager::GetCountMissionComplite() const {
    int count = 0;
    for (const auto& item : missionItems)
        if (item && (item->Stars > 0 || item->StarsInHardMode > 0)) ++count;
    return count;
}

int MissionManager::GetCountHardMissionComplite() const {
    int count = 0;
    for (const auto& item : missionItems)
        if (item && item->StarsInHardMode > 0) ++count;
    return count;
}

int MissionManager::GetCountStarsHardMissionComplite() const {
    int sum = 0;
    for (const auto& item : missionItems)
        if (item && item->StarsInHardMode > 0) sum += item->StarsInHardMode;
    return sum;
}

// Stars of 2, 1, 0, 3 give the gold of the second mission, as the walk ends at the first starless
// record. A record without an asset leaves the previous value standing.
int MissionManager::GetGoldOnLastMissionComlite() const {
    int gold = 0;
    for (const auto& item : missionItems) {
        if (!item || (item->Stars == 0 && item->StarsInHardMode == 0)) break;
        if (Mission* asset = DataAssetDatabase::GetMissionbyLevelS(item->Level)) gold = asset->Gold;
    }
    return gold;
}

int MissionManager::CompletedHardMissionCount() { return Link ? Link->GetCountHardMissionComplite() : 0; }

int MissionManager::CompletedChallengeCount() {
    int count = 0;
    if (Link)
        for (const auto& item : Link->missionItems)
            if (item && item->CompliteChallenge) ++count;
    return count;
}

// Looks for the plain LevelName, such as "Forest", while GetMissionItem wants the full record key,
// such as "Forest_4". The first match wins.
Mission* MissionManager::GetMission(const std::string& key) const {
    for (Mission* m : listMission)
        if (m && m->LevelName == key) return m;
    return nullptr;
}

std::shared_ptr<MissionItem> MissionManager::GetMissionItem(const std::string& key) const {
    for (const auto& item : missionItems)
        if (item && item->LevelKey == key) return item;
    return nullptr;
}

// --- stored records

std::string MissionManager::MissionKey(const std::string& levelName, int level) {
    // Records are found again by this exact text, so another format would leave the ones already
    // stored unread.
    return levelName + "_" + std::to_string(level);
}

// Returns a record of its own on each call; changing it does not touch the live one in
// missionItems.
std::shared_ptr<MissionItem> MissionManager::LoadMission(int level) {
    Mission* asset = DataAssetDatabase::GetMissionbyLevelS(level);
    if (!asset) {
        // The registry has logged the missing mission; nothing can be stored without its name.
        auto blank = std::make_shared<MissionItem>();
        // This record has no LevelKey, so only its level is of use to the caller.
        blank->Level = level;
        return blank;
    }
    return LoadMission(asset->LevelName, level);
}

std::shared_ptr<MissionItem> MissionManager::LoadMission(const std::string& name, int level) {
    engine::Log::Info("LoadMission");
    const std::string key = MissionKey(name, level);
    const std::string text = Store().GetStoredText(key);
    if (text.empty()) return Fresh(name, level);
    auto item = std::make_shared<MissionItem>();
    // A new Fresh record is returned, not `item`, which the failed reading may have partly filled.
    if (!ReadStored(key, text, *item)) return Fresh(name, level);
    return item;
}

// Reads the settings and not the live list, so it works without a manager. Normal stars of 3, 2,
// 0, 3 give 2, and stars won only in hard mode do not count.
int MissionManager::CompletedMissionsCount() {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    const int n = db ? db->MissionCount() : 0;
    for (int level = 1; level <= n; ++level)
        if (LoadMission(level)->Stars == 0) return level - 1;
    return n;
}

// With 5 missions, EndLevel 3 and startLevel 2, mission 1 keeps its stars, 2 and 3 get three, and
// 4 and 5 get none. Mission 4 is open because 3 has stars, and 5 is locked.
void MissionManager::SetOpenMissionS(int EndLevel, int startLevel) {
    DataAssetDatabase* db = DataAssetDatabase::Link();
    const int n = db ? db->MissionCount() : 0;
    std::vector<std::shared_ptr<MissionItem>> items;
    for (int level = 1; level <= n; ++level) {
        auto item = LoadMission(level);
        if (level >= startLevel && level <= EndLevel) item->Stars = 3;
        if (level > EndLevel) item->Stars = 0;
        // The predecessor's stars are already final here, because the levels are handled in rising
        // order.
        if (!items.empty()) item->IsBlock = items.back()->Stars == 0;
        // A start at 1 opens the first mission even when EndLevel is 0, so the campaign keeps a
        // way in.
        if (startLevel == 1 && level == 1) {
            item->Stars = 3;
            item->IsBlock = false;
        }
        items.push_back(item);
    }
    // The live list takes these same records, so it agrees with what is stored below. Without a
    // manager only the settings change.
    if (Link) Link->missionItems = items;
    engine::Settings& settings = Store();
    for (const auto& item : items) settings.SetString(item->LevelKey, engine::WriteXmlRecord(*item));
}

} // namespace game
