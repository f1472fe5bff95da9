/*
 * Keeps the player's play statistics: play records per level and mode, running counters and a
 * history of recent results, held in static fields and stored through the settings. Awake reads
 * the stored values, derives totals and averages and subscribes to the game events. From then on a
 * battle's start raises the tries and its end records the outcome. The end handler relies on the
 * star count and the record that the start handler leaves, so the start has to come first. Many of
 * the other calls only write a log line, while the last functions turn counts into short texts and
 * rates.
 */
#include "core/FirebaseInit.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <exception>
#include <tuple>

#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StoredRecordBackup.h"
#include "engine/loop/Engine.h"
#include "engine/services/Services.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

// Growing this vector may move its records, so a pointer from FindLevelData holds only until the
// next insertion or load.
std::vector<FirebaseInit::LevelData> FirebaseInit::LevelDatas;
int64_t FirebaseInit::playerId = 0;
int FirebaseInit::gamesPlayed = 0;
int FirebaseInit::infinityLevelTries = 0;
int FirebaseInit::replayCount = 0;
// A bit history rather than a count: the newest result is the lowest bit, 1 for a win.
int FirebaseInit::last32PlaysResult = 0;
// Stars the selected mission already had when the battle began; set by OnLevelStart and read again
// by LevelComplete.
int FirebaseInit::formerStars = 0;
// Indexed by GetModuleNum, so entry 0 gathers empty and unknown modules.
std::array<int, FirebaseInit::kModuleSlots> FirebaseInit::moduleFequencies{};
int FirebaseInit::currentWave = 0;
int FirebaseInit::skillUsed = 0;
bool FirebaseInit::DialogWasOpened = false;
bool FirebaseInit::InitComplete = false;
bool FirebaseInit::InitResultRecieved = false;
int FirebaseInit::completedLevels = 0;
int FirebaseInit::threeStarLevels = 0;
int FirebaseInit::hardLevels = 0;
int FirebaseInit::challengeLevels = 0;
float FirebaseInit::averageTriesForFirstWin = 0;
float FirebaseInit::averageTriesFor3Star = 0;

namespace {

engine::Settings& Store() { return engine::Settings::Current(); }

// The whole text must be one number that fits 64 bits: "12x" and an empty text both give 0, which
// Awake takes as having no id.
int64_t ParseTicks(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return v;
}

// Counters no real player reaches; beyond it counting on would overflow.
constexpr int kMaxStoredCount = 1000000000;

// A stored counter, or 0 with a warning when it holds what no count can be.
int StoredCount(const char* key) {
    // The upper bound leaves room for later increments. The stored value is not changed here; it
    // is replaced when the counter is next saved.
    const int v = Store().GetInt(key);
    if (v >= 0 && v <= kMaxStoredCount) return v;
    engine::Log::Warning("stored counter '", key, "' holds ", v, ", out of range; counted from 0");
    return 0;
}

// A play record's numbers are counts: a negative or absurd one makes the record unreadable.
void CheckStoredNumbers(const FirebaseInit::LevelData& d) {
    // Level -1 is the endless level.
    const std::tuple<const char*, int, int> counts[] = {{"Level", d.Level, -1},
                                                        {"Tries", d.Tries, 0},
                                                        {"TriesForFirstWin", d.TriesForFirstWin, 0},
                                                        {"TriesFor3Star", d.TriesFor3Star, 0}};
    // Each number has its own lower bound, so -1 passes as Level but not as Tries. LoadLevelData
    // catches the error and keeps the text aside.
    for (const auto& [name, v, least] : counts)
        if (v < least || v > kMaxStoredCount)
            throw engine::RecordError(std::string("LevelData/") + name + ": " + std::to_string(v) + " is out of range");
}

// Without running services the result is 0, which the next Awake again treats as a missing id.
int64_t UtcTicksNow() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->phone().UtcTicks() : 0;
}

// The selected mission and mode, or none when no battle was chosen from the menu.
std::shared_ptr<MissionItem> SelectedMission() {
    // A non-null result also means that MissionManager::Link is set, which the callers rely on
    // when they read MissionT from it.
    if (!MissionManager::Link) return nullptr;
    return MissionManager::Link->selectMission;
}

} // namespace

void FirebaseInit::Awake() {
    engine::Log::Info("Firebase Awake");
    playerId = ParseTicks(Store().GetString(PlayerIdKey));
    // The id is taken from the clock once and then kept, so later starts read the same number
    // back.
    if (playerId == 0) {
        playerId = UtcTicksNow();
        Store().SetString(PlayerIdKey, std::to_string(playerId));
    }
    engine::Log::Info("playerId: ", playerId);

    // The records must be in memory before DeriveFigures averages over them.
    FullLoad();

    infinityLevelTries = StoredCount(InfinityLevelTriesKey);
    gamesPlayed = StoredCount(GamesPlayedKey);
    replayCount = StoredCount(ReplayCountKey);
    // Read without StoredCount because this is a bit pattern: a win in the top bit makes it
    // negative, and the range check would wipe the history to 0.
    last32PlaysResult = Store().GetInt(Last32PlaysResultKey);
    Store().SetInt(SessionNumKey, StoredCount(SessionNumKey) + 1);

    DeriveFigures();
    Subscribe();
}

void FirebaseInit::Subscribe() {
    // Class functions, so an earlier subscription of this run is the equal handler: taking it out
    // first keeps exactly one of each.
    const Messenger<>::Handler start(&FirebaseInit::OnLevelStart);
    const Messenger<int, int>::Handler end(&FirebaseInit::OnLevelComplete);
    const Messenger<int, bool>::Handler wave(&FirebaseInit::OnWaveStart);
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, start);
    Messenger<>::AddListener(GameEvents::GAME_STAR, start);
    Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, end);
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, end);
    Messenger<int, bool>::RemoveListener(GameEvents::WaveStart, wave);
    Messenger<int, bool>::AddListener(GameEvents::WaveStart, wave);
    auto& loaded = engine::Engine::Current().System<engine::SceneManager>().sceneLoaded;
    const engine::Event<std::string, engine::LoadSceneMode>::Handler onLoaded(&FirebaseInit::OnSceneLoaded);
    loaded.Remove(onLoaded);
    loaded.Add(onLoaded);
}

// Loading and saving both build their key here, so they must agree. Level 3 gives "3_", the mode's
// name and "_json"; renaming a mode would leave its stored records under a key that is no longer
// read.
std::string FirebaseInit::LevelDataKey(int level, game::MissionType missionT) {
    return std::to_string(level) + "_" + std::string(engine::ToName(missionT)) + "_json";
}

void FirebaseInit::FullLoad() {
    engine::Log::Info("Full Load");
    // Emptied first so that a repeated load does not double the records.
    LevelDatas.clear();
    // The endless level is stored as level -1, outside the campaign loop, so it is looked up on
    // its own.
    const std::string endless = LevelDataKey(-1, game::MissionType::INFINITY_MODE);
    if (Store().HasKey(endless)) LoadLevelData(endless);
    const game::MissionType modes[] = {game::MissionType::NORMAL, game::MissionType::HARD,
                                       game::MissionType::CHALIENGE};
    for (int level = 1; level <= kCampaignLevels; ++level)
        for (game::MissionType mode : modes) {
            const std::string key = LevelDataKey(level, mode);
            // A level without a stored record is simply passed over; OnLevelStart makes its record
            // at the first battle.
            if (Store().HasKey(key)) LoadLevelData(key);
        }
    engine::Log::Info("loaded Levels: ", LevelDatas.size());
}

void FirebaseInit::LoadLevelData(const std::string& key) {
    engine::Log::Info("LoadLevelData");
    const std::string text = Store().GetStoredText(key);
    try {
        // Read and checked before it is added, so a record that raises at either step never enters
        // LevelDatas or the averages.
        LevelData read = engine::ReadJsonRecord<LevelData>(text);
        CheckStoredNumbers(read);
        LevelDatas.push_back(read);
    } catch (const engine::RecordError& e) {
        // Kept aside: the next save of this level would otherwise overwrite it.
        const std::string backup = StoredRecordBackup::KeepAside(key, text);
        engine::Log::Warning("play record '", key, "' cannot be read and is skipped (", e.what(), "); kept under '",
                             backup, "'");
    }
}

// The key comes from the record's own level and mode, so a save replaces the earlier record of
// that pair.
void FirebaseInit::SaveLevelData(const LevelData& data) {
    Store().SetString(LevelDataKey(data.Level, data.MissionType), engine::WriteJsonRecord(data));
}

// Null means that the pair has no record in memory. The pointer leads into LevelDatas, so callers
// change the record in place.
FirebaseInit::LevelData* FirebaseInit::FindLevelData(int level, game::MissionType missionT) {
    for (LevelData& d : LevelDatas)
        if (d.Level == level && d.MissionType == missionT) return &d;
    return nullptr;
}

void FirebaseInit::DeriveFigures() {
    // Every total restarts from zero, so running this again does not add to the earlier figures.
    completedLevels = threeStarLevels = hardLevels = challengeLevels = 0;
    DataAssetDatabase* db = DataAssetDatabase::Link();
    const int n = db ? db->MissionCount() : 0;
    for (int level = 1; level <= n; ++level) {
        auto item = MissionManager::LoadMission(level);
        // The tests are independent: a mission with 3 stars raises both completedLevels and
        // threeStarLevels, and can count as hard and challenge as well.
        if (item->Stars > 0) ++completedLevels;
        if (item->Stars == 3) ++threeStarLevels;
        if (item->StarsInHardMode > 0) ++hardLevels;
        if (item->CompliteChallenge) ++challengeLevels;
    }
    int won = 0, firstWinTries = 0, threeStars = 0, threeStarTries = 0;
    for (const LevelData& d : LevelDatas) {
        if (d.hasWon) ++won, firstWinTries += d.TriesForFirstWin;
        if (d.has3Stars) ++threeStars, threeStarTries += d.TriesFor3Star;
    }
    // Only records already won enter the average. Two of them with 1 and 4 tries give 2.5, and
    // with none the result is 0 instead of a division by zero.
    averageTriesForFirstWin = won ? static_cast<float>(firstWinTries) / won : 0.0f;
    averageTriesFor3Star = threeStars ? static_cast<float>(threeStarTries) / threeStars : 0.0f;
}

void FirebaseInit::OnLevelStart() {
    // The per-battle figures and gamesPlayed are handled before the mission check, so a battle
    // without a selected mission still counts as played although it gets no play record.
    moduleFequencies.fill(0);
    skillUsed = 0;
    ++gamesPlayed;
    Store().SetInt(GamesPlayedKey, gamesPlayed);

    auto selected = SelectedMission();
    if (!selected) {
        engine::Log::Warning("LevelStart without a selected mission: no play record");
        return;
    }
    const game::MissionType mode = MissionManager::Link->MissionT;
    LevelData* data = FindLevelData(selected->Level, mode);
    if (!data) {
        LevelDatas.emplace_back(selected->Level, mode);
        // Taken after the insertion, because emplace_back may move the vector's storage.
        data = &LevelDatas.back();
    }
    ++data->Tries;
    // Each mode has its own measure of earlier success; a challenge knows only done or not done,
    // which becomes 3 or 0 so that the tests below work for it too.
    switch (mode) {
    case game::MissionType::NORMAL: formerStars = selected->Stars; break;
    case game::MissionType::HARD: formerStars = selected->StarsInHardMode; break;
    case game::MissionType::CHALIENGE: formerStars = selected->CompliteChallenge ? 3 : 0; break;
    case game::MissionType::INFINITY_MODE:
        // An endless battle never earns stars; the previous mission's must not leak into its record.
        formerStars = 0;
        ++infinityLevelTries;
        Store().SetInt(InfinityLevelTriesKey, infinityLevelTries);
        break;
    }
    // Tries count up to and including the battle that reaches the goal. Three starts with 0 former
    // stars and a fourth with 2 give TriesForFirstWin 3 and TriesFor3Star 4. From 3 former stars
    // on, neither rises and the battle counts as a replay.
    if (formerStars != 3) ++data->TriesFor3Star;
    if (formerStars == 0) ++data->TriesForFirstWin;
    if (formerStars == 3) {
        ++replayCount;
        Store().SetInt(ReplayCountKey, replayCount);
    }
    engine::Log::Warning("LevelStart");
    // Saved at the start, so the try is kept even if the battle never reaches its end handler.
    SaveLevelData(*data);
}

// Rates soul as a share of maxSoul: under 40 percent gives 1 star, under 90 percent 2, otherwise
// 3. With a maximum of 10, a soul of 3 gives 1, 5 gives 2 and 10 gives 3. Zero is tested first,
// because it would otherwise fall under 40 percent and earn a star.
int FirebaseInit::StarsFor(int maxSoul, int soul) {
    if (soul == 0) return 0;
    if (static_cast<float>(maxSoul) * 0.4f > static_cast<float>(soul)) return 1;
    if (static_cast<float>(maxSoul) * 0.9f > static_cast<float>(soul)) return 2;
    return 3;
}

void FirebaseInit::OnLevelComplete(int maxSoul, int soul) {
    const int stars = StarsFor(maxSoul, soul);
    // Stored before LevelComplete, which stops when no mission is selected, so the star count and
    // the win history are kept even then.
    Store().SetInt(LastGameStarsKey, stars);
    // Every finished battle is one result of the last-plays word.
    AddGameResult(stars > 0);
    LevelComplete(stars);
}

void FirebaseInit::LevelComplete(int stars) {
    auto selected = SelectedMission();
    if (!selected) {
        engine::Log::Warning("LevelEnd without a selected mission: no play record");
        return;
    }
    const game::MissionType mode = MissionManager::Link->MissionT;
    LevelData fresh(selected->Level, mode);
    LevelData* data = FindLevelData(selected->Level, mode);
    // Normally the record made by OnLevelStart is found; otherwise `fresh` serves for this save
    // alone and does not join LevelDatas.
    if (!data) data = &fresh;
    // The flags are only raised, never lowered. A lost replay of a mission with 3 former stars
    // still leaves both set.
    if (stars > 0 || formerStars > 0) data->hasWon = true;
    if (stars == 3 || formerStars == 3) data->has3Stars = true;
    engine::Log::Warning("LevelEnd");
    SaveLevelData(*data);
}

void FirebaseInit::OnWaveStart(int waveNum, bool) { currentWave = waveNum; }

void FirebaseInit::OnSceneLoaded(std::string scene, engine::LoadSceneMode) { LoadSceneEnd(scene); }

void FirebaseInit::AddGameResult(bool won) {
    // Shifts the history by one and puts the new result lowest, so the oldest of 32 drops out: 5
    // (binary 101) becomes 11 (1011) after a win and 10 (1010) after a loss. The shift is unsigned
    // so that a set top bit causes no signed overflow.
    last32PlaysResult = static_cast<int>((static_cast<uint32_t>(last32PlaysResult) << 1) | (won ? 1u : 0u));
    Store().SetInt(Last32PlaysResultKey, last32PlaysResult);
}

void FirebaseInit::LoadSceneStart(const std::string& sceneName) { engine::Log::Warning("SceneLoadStart", sceneName); }
void FirebaseInit::LoadSceneEnd(const std::string& sceneName) { engine::Log::Warning("SceneLoadEnd", sceneName); }
void FirebaseInit::SetScreen(const std::string&) {}
void FirebaseInit::SendException(const std::string&) {}
void FirebaseInit::EarnCurrency(int, int, const std::string&) { engine::Log::Warning("EarnCurrencyEvent"); }
void FirebaseInit::SpendCurrency(int, int, const std::string&, const std::string&, const std::string&) {
    engine::Log::Warning("SpendCurrencyEvent");
}
void FirebaseInit::NotEnoughMoney(const std::string&, const std::string&, const std::string&) {
    engine::Log::Warning("NotEnoughMoneyEvent");
}
void FirebaseInit::ShowCurrencyDescription(const std::string&) { engine::Log::Warning("ShowCurrencyDescriptionEvent"); }
void FirebaseInit::SwitchSkill(const std::string&) { engine::Log::Warning("SkillSwitchEvent"); }
void FirebaseInit::SkillConfirm(const std::string&) { engine::Log::Warning("SkillConfiramtionEvent"); }
void FirebaseInit::ChangeElement(const std::string&, const std::string&, const std::string&) {
    engine::Log::Warning("ElementChangeEvent");
}
void FirebaseInit::ReplaceModule(const std::string& basisName, int modulePosition, const std::string& fromModule,
                                 const std::string& toModule) {
    engine::Log::Warning("ModuleReplaceEvent", "  ", basisName, "  ", modulePosition, "  ", fromModule, "  ",
                         toModule, " ");
}
void FirebaseInit::ScrollSideways(bool, int) { engine::Log::Warning("ScrollSidewaysEvent"); }
void FirebaseInit::UnlockModule(const std::string&) { engine::Log::Warning("UnlockModuleEvent"); }
void FirebaseInit::UnlockElement(const std::string&) { engine::Log::Warning("UnlockElementEvent"); }
void FirebaseInit::UnlockTower(const std::string&) { engine::Log::Warning("UnlockTowerEvent"); }
void FirebaseInit::SideStoryOpen(const std::string&) { engine::Log::Warning("SideStoryOpenEvent"); }
void FirebaseInit::SideStoryClose() { engine::Log::Warning("SideStoryCloseEvent"); }
void FirebaseInit::DialogShow(const std::string&) {
    engine::Log::Warning("DialogShowEvent");
    DialogWasOpened = true;
}
void FirebaseInit::DialogHide() {
    // The flag ties each logged close to a shown dialog: a second hide, or a hide without a show,
    // writes nothing.
    if (DialogWasOpened) engine::Log::Warning("DialogCloseEvent");
    DialogWasOpened = false;
}
void FirebaseInit::LetterClicked() { engine::Log::Warning("LetterClickedEvent"); }

void FirebaseInit::PlayGamesUserSignIn(bool result) {
    try {
        engine::Log::Warning("PlayGamesUserSignIn  ", result ? "True" : "False");
    } catch (const std::exception& e) {
        engine::Log::Error("error: ", e.what());
    }
}

void FirebaseInit::BuildTower(Prototype* prototype, int) {
    try {
        if (!prototype) return;
        // Every built tower adds its modules, so two towers with the same module count it twice.
        // GetModuleNum keeps the index within the array.
        for (const ModulePrototype* slot : prototype->MyModes) ++moduleFequencies[GetModuleNum(slot)];
    } catch (const std::exception& e) {
        engine::Log::Error("BuildTower: ", e.what());
    }
}

void FirebaseInit::LevelUpIngameTower(Prototype*, int, int) {
    try {
        engine::Log::Warning("LevelUpIngameEvent");
    } catch (const std::exception& e) {
        engine::Log::Error("LevelUpIngameTower: ", e.what());
    }
}

void FirebaseInit::SellTower(Prototype*, int, int) {
    try {
        engine::Log::Warning("SellTowerEvent");
    } catch (const std::exception& e) {
        engine::Log::Error("SellTower: ", e.what());
    }
}

void FirebaseInit::InGameUseSkill(const std::string&) { skillUsed = 1; }

void FirebaseInit::LevelRestart(bool levelCompleted, int) {
    try {
        // Only an uncompleted battle is entered as a loss here; a completed one has its result
        // from OnLevelComplete, and a second entry would count it twice.
        if (!levelCompleted) {
            Store().SetInt(LastGameStarsKey, 0);
            AddGameResult(false);
        }
        engine::Log::Warning("LevelEndHasWonBefore");
    } catch (const std::exception& e) {
        engine::Log::Error("LevelRestart: ", e.what());
    }
}

// Leaving a battle counts as a loss with 0 stars, like restarting an uncompleted one. The play
// record is not touched, since its try was saved at the start.
void FirebaseInit::LevelAbandoned() {
    Store().SetInt(LastGameStarsKey, 0);
    AddGameResult(false);
    engine::Log::Warning("LevelEnd");
}

void FirebaseInit::PlayGamesPlatformInitialize() { engine::Log::Warning("PlayGamesPlatformInitializeEvent"); }
void FirebaseInit::AchievementsClick() { engine::Log::Warning("AchievementsClickEvent"); }
void FirebaseInit::LeaderboardsClick() { engine::Log::Warning("LeaderboardsClickEvent"); }
void FirebaseInit::UnlockAchievements(const std::string&) {}
void FirebaseInit::ShowHelp() {}
void FirebaseInit::HideHelp() {}

// Two names are translated, the listed ones come back unchanged and all others give "error". The
// comparison is exact, including upper and lower case.
std::string FirebaseInit::GetBasisBeautifulName(const std::string& basisName) {
    if (basisName == "Arrows") return "Gatling";
    if (basisName == "Disruptor") return "Testla";
    static const char* const same[] = {"Mortar", "Rocket", "Laser", "Gauss", "RocketPremium", "LaserPremium",
                                       "GaussPremium"};
    for (const char* s : same)
        if (basisName == s) return basisName;
    return "error";
}

std::string FirebaseInit::GetSkillName(SkillType type) {
    switch (type) {
    case SkillType::Energy: return "EnergySkill";
    case SkillType::Stun: return "StunSkill";
    // A newly added skill type would also be reported under this name until it gets its own case.
    default: return "DoubleDamageSkill";
    }
}

int FirebaseInit::GetModuleNum(const ModulePrototype* module) {
    if (!module) return 0;
    // The position in this table is the module's number in every count array, so reordering it
    // changes what the count texts mean. It must fill all kModuleSlots entries, because a null
    // left at the end would be compared with the name below.
    static const char* const slots[kModuleSlots] = {
        nullptr,        "RangeUp",        "DamageUp",        "CriticalStrike",   "CostDecrease",
        "AttackSpeedUp", "AOEUp",         "Recycle",         "Mirror",           "LevelUp",
        "Overkill",     "LivesUpOnKill",  "EnergyOnKill",    "PercentDamage",    "EnergyOnHit",
        "AOEBurn",      "StunOnHit",      "SlowOnHit",       "Fear",             "DesolatorOnHit",
        "Burn",         "SelfDestruct",   "RangeHeatUp",     "Income",           "DamageHeatUp",
        "DamageFromEnergy", "Charge",     "AttackSpeedHeatUp", "AOEStunOnKill",  "AOESlowOnKill",
        "AOEDamageOnKill", "ChainAttack"};
    const std::string name = module->SpriteName();
    // Starts at 1 because entry 0 is null and cannot be compared with a string; 0 is the answer
    // for a missing or unlisted module.
    for (int i = 1; i < kModuleSlots; ++i)
        if (name == slots[i]) return i;
    return 0;
}

// The share of started battles that began with 3 stars already earned: 5 replays in 20 games give
// 0.25. Requiring games above 0 also rules out a division by zero.
float FirebaseInit::replayRate() {
    if (replayCount > 0 && gamesPlayed > 0) return static_cast<float>(replayCount) / gamesPlayed;
    return 0.0f;
}

std::string FirebaseInit::IntToBinaryString(int number) {
    std::string digits;
    // Takes the lowest bit each round and puts its digit in front, so 5 becomes "101" without
    // leading zeros. Zero and negative numbers give an empty text.
    for (unsigned v = number > 0 ? static_cast<unsigned>(number) : 0u; v; v >>= 1) digits.insert(0, 1, "01"[v & 1]);
    return digits;
}

// An underscore follows each name, the last one included: modules named A and B give "A_B_". Null
// entries are skipped.
std::string FirebaseInit::GetModuleString(const std::vector<ModulePrototype*>& modules) {
    std::string text;
    for (const ModulePrototype* m : modules)
        if (m) text += m->name + "_";
    return text;
}

namespace {
// Writes the counts in slot order with nothing between them, so counts of 0, 2 and 1 in the first
// three slots begin the text with "021".
std::string CountsText(const std::array<int, FirebaseInit::kModuleSlots>& counts) {
    std::string text;
    for (int c : counts) text += std::to_string(c);
    return text;
}
} // namespace

// Counts the given list afresh and leaves the battle's own counts alone; null modules are counted
// in slot 0.
std::string FirebaseInit::GetModuleFrequencyString(const std::vector<ModulePrototype*>& modules) {
    std::array<int, kModuleSlots> counts{};
    for (const ModulePrototype* m : modules) ++counts[GetModuleNum(m)];
    return CountsText(counts);
}

std::string FirebaseInit::GetModuleTotalFrequencyString(const std::vector<Prototype*>& prototypes) {
    std::array<int, kModuleSlots> counts{};
    // Prototypes that are null or have no basis are left out entirely, so their empty slots do not
    // raise slot 0.
    for (const Prototype* p : prototypes)
        if (p && p->MyBasis)
            for (const ModulePrototype* m : p->MyModes) ++counts[GetModuleNum(m)];
    return CountsText(counts);
}

std::string FirebaseInit::GetModuleFromTowersFrequencies() { return CountsText(moduleFequencies); }

float FirebaseInit::GetLast32WinRate() {
    // With fewer than 32 games, the upper bits hold no results yet and must not count as losses.
    const int plays = std::min(gamesPlayed, 32);
    if (plays <= 0) return 0.0f;
    // Selects the newest `plays` bits: 3 games give the mask 7, and a history ending in 101 then
    // yields 2 wins of 3. The full 32 needs its own case, because shifting a 32-bit value by 32 is
    // undefined.
    const uint32_t mask = plays == 32 ? ~0u : ((1u << plays) - 1u);
    return static_cast<float>(std::popcount(static_cast<uint32_t>(last32PlaysResult) & mask)) / plays;
}

} // namespace game
