#pragma once
// The analytics layer: static hooks that menus and battle call at notable
// moments (most only write a warning-level line with the event's name), a
// stored play record per level and mode ("<level>_<mode>_json"), and a few
// lifetime play counters. No analytics client is attached; the records wait
// in the store. All state is class-wide, and the bus handlers are class
// functions subscribed once per run, so they keep working after the scene
// that held the component is gone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Component.h"
#include "engine/object/SceneManager.h"

namespace game {

class ModulePrototype;
class Prototype;

class FirebaseInit : public engine::Component {
public:
    // One play record; its fields in this order are the stored JSON.
    class LevelData {
    public:
        LevelData() = default;
        LevelData(int level, game::MissionType missionT) : Level(level), MissionType(missionT) {}

        int Level = 0;
        game::MissionType MissionType = game::MissionType::NORMAL;
        int Tries = 0;
        int TriesForFirstWin = 0;
        int TriesFor3Star = 0;
        bool has3Stars = false;
        bool hasWon = false;

        template <class V> void Fields(V& v) {
            v("Level", Level);
            v("MissionType", MissionType);
            v("Tries", Tries);
            v("TriesForFirstWin", TriesForFirstWin);
            v("TriesFor3Star", TriesFor3Star);
            v("has3Stars", has3Stars);
            v("hasWon", hasWon);
        }
    };

    static constexpr int kCampaignLevels = 80;
    static constexpr int kModuleSlots = 32;

    // Stored counters.
    static constexpr const char* PlayerIdKey = "PlayerId";
    static constexpr const char* SessionNumKey = "SessionNum";
    static constexpr const char* GamesPlayedKey = "GamesPlayed";
    static constexpr const char* InfinityLevelTriesKey = "InfinityLevelTries";
    static constexpr const char* ReplayCountKey = "ReplayCount";
    static constexpr const char* Last32PlaysResultKey = "Last32PlaysResult";
    static constexpr const char* LastGameStarsKey = "LastGameStars";

    static std::vector<LevelData> LevelDatas;
    // The first start's clock ticks, kept whole (as decimal text in the store).
    static int64_t playerId;
    static int gamesPlayed;
    static int infinityLevelTries;
    static int replayCount;
    static int last32PlaysResult;
    static int formerStars;
    static std::array<int, kModuleSlots> moduleFequencies;
    static int currentWave;
    static int skillUsed;
    static bool DialogWasOpened;
    static bool InitComplete;
    static bool InitResultRecieved;
    // Figures for an analytics client, derived at start-up; nothing reads them yet.
    static int completedLevels;
    static int threeStarLevels;
    static int hardLevels;
    static int challengeLevels;
    static float averageTriesForFirstWin;
    static float averageTriesFor3Star;

    void Awake() override;

    // The stored key of a play record: "5_HARD_json", "-1_INFINITY_json".
    static std::string LevelDataKey(int level, game::MissionType missionT);
    static void FullLoad();
    // Appends the record stored under `key`; an unreadable record is logged and skipped.
    static void LoadLevelData(const std::string& key);
    static void SaveLevelData(const LevelData& data);

    // Bus handlers and the scene-loaded notification.
    static void OnLevelStart();
    static void OnLevelComplete(int maxSoul, int soul);
    static void OnWaveStart(int waveNum, bool isFinal);
    static void OnSceneLoaded(std::string scene, engine::LoadSceneMode loadSceneMode);

    // 0 to 3 stars for the souls kept of a battle with `maxSoul` souls.
    static int StarsFor(int maxSoul, int soul);
    static void LevelComplete(int stars);
    static void AddGameResult(bool won);

    // Hooks.
    static void LoadSceneStart(const std::string& sceneName);
    static void LoadSceneEnd(const std::string& sceneName);
    static void SetScreen(const std::string& screen);
    static void SendException(const std::string& exeptionString);
    static void EarnCurrency(int matrixCount, int metaMaterialsCount, const std::string& earningsOrigin);
    static void SpendCurrency(int matrixCount, int metaMaterialsCount, const std::string& itemId,
                              const std::string& secondaryItemId, const std::string& specifyingItemId);
    static void NotEnoughMoney(const std::string& itemId, const std::string& secondaryItemId,
                               const std::string& specifyingItemId);
    static void ShowCurrencyDescription(const std::string& currencyName);
    static void SwitchSkill(const std::string& skillName);
    static void SkillConfirm(const std::string& skillName);
    static void ChangeElement(const std::string& basisName, const std::string& elementFrom,
                              const std::string& elementTo);
    static void ReplaceModule(const std::string& basisName, int modulePosition, const std::string& fromModule,
                              const std::string& toModule);
    static void ScrollSideways(bool toTheRight, int ToScreen);
    static void UnlockModule(const std::string& moduleName);
    static void UnlockElement(const std::string& element);
    static void UnlockTower(const std::string& basisName);
    static void SideStoryOpen(const std::string& titleKey);
    static void SideStoryClose();
    static void DialogShow(const std::string& dialogId);
    static void DialogHide();
    static void LetterClicked();
    static void PlayGamesUserSignIn(bool result);
    static void BuildTower(Prototype* prototype, int dropAreaID);
    static void LevelUpIngameTower(Prototype* prototype, int dropAreaID, int toLevel);
    static void SellTower(Prototype* prototype, int dropAreaID, int level);
    static void InGameUseSkill(const std::string& skill);
    static void LevelRestart(bool levelCompleted, int stars);
    static void LevelAbandoned();
    static void PlayGamesPlatformInitialize();
    static void AchievementsClick();
    static void LeaderboardsClick();
    static void UnlockAchievements(const std::string& achiv);
    static void ShowHelp();
    static void HideHelp();

    // Lookups.
    static std::string GetBasisBeautifulName(const std::string& basisName);
    static std::string GetSkillName(SkillType type);
    static int GetModuleNum(const ModulePrototype* module);

    // Figures for a client; nothing calls them yet.
    static float replayRate();
    static std::string IntToBinaryString(int number);
    static std::string GetModuleString(const std::vector<ModulePrototype*>& modules);
    static std::string GetModuleFrequencyString(const std::vector<ModulePrototype*>& modules);
    static std::string GetModuleTotalFrequencyString(const std::vector<Prototype*>& prototypes);
    static std::string GetModuleFromTowersFrequencies();
    // Wins among the last plays the word holds, over the smaller of games played and 32.
    static float GetLast32WinRate();

private:
    static LevelData* FindLevelData(int level, game::MissionType missionT);
    static void DeriveFigures();
    static void Subscribe();
};

} // namespace game
