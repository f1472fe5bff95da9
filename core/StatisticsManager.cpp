/*
 * Turns game messages into running totals in the settings store. Awake makes the first instance
 * permanent, gives the install an id and subscribes the handlers; each message then adds to or
 * overwrites a stored value until OnDestroy takes the handlers off. Two members, basisInOneGame
 * and useSpecialDropArea, describe only the current battle: tower builds fill them, the end of the
 * game reads the second, and OnHideLoadingView clears both, so that message has to come before a
 * battle's first build. The Add methods near the end are not subscribed and have to be called
 * directly.
 */
#include "core/StatisticsManager.h"

#include <algorithm>
#include <random>

#include "battle/TowerBase.h"
#include "core/Basis.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "menus/PlayGamesScript.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

engine::Ref<StatisticsManager> StatisticsManager::Link;

int StatisticsManager::GetI(const std::string& key) { return engine::Settings::Current().GetInt(key); }
// Changes the current store without calling Save; the float and string setters do the same.
void StatisticsManager::SetI(const std::string& key, int v) { engine::Settings::Current().SetInt(key, v); }
float StatisticsManager::GetF(const std::string& key) { return engine::Settings::Current().GetFloat(key); }
void StatisticsManager::SetF(const std::string& key, float v) { engine::Settings::Current().SetFloat(key, v); }
std::string StatisticsManager::GetS(const std::string& key) { return engine::Settings::Current().GetString(key); }
void StatisticsManager::SetS(const std::string& key, const std::string& v) {
    engine::Settings::Current().SetString(key, v);
}

// Returns 36 characters, 32 lowercase hex digits in groups of 8, 4, 4, 4 and 12.
std::string StatisticsManager::NewGuid() {
    // Not the game's seeded generator: two installs started with one seed must not share an id.
    std::random_device device;
    // Two draws from the device fill the upper and lower half of the 64-bit seed.
    std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t hi = gen(), lo = gen();
    // Bits 12 to 15 of hi become the 13th hex digit, so the third group starts with 4. The top two
    // bits of lo become 10, so the fourth group starts with 8, 9, a or b.
    hi = (hi & ~0xF000ull) | 0x4000ull;             // version 4
    lo = (lo & ~(0xC0ull << 56)) | (0x80ull << 56); // RFC 4122 variant
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Goes from the highest four bits down, so the digits come out in reading order and leading
    // zeros are kept. The substr offsets below rely on exactly 16 digits per half.
    for (int i = 15; i >= 0; --i) hex += digits[(hi >> (i * 4)) & 0xF];
    for (int i = 15; i >= 0; --i) hex += digits[(lo >> (i * 4)) & 0xF];
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// A second instance, for example from loading a scene again, destroys itself before it counts a
// start or subscribes; otherwise events would be counted twice.
void StatisticsManager::Awake() {
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    Link = this;
    engine::DontDestroyOnLoad(gameObject());
    // The id is made once, on the first start without one, and kept afterwards.
    if (ID().empty()) SetID(NewGuid());
    SetAPP_STARTED(APP_STARTED() + 1);

    Messenger<UnitBase*>::AddListener(GameEvents::ObjectDieEnd, {this, &StatisticsManager::OnEnemyDie});
    Messenger<TowerBase*>::AddListener(GameEvents::TowerBuild, {this, &StatisticsManager::OnTowerBuildEvent});
    Messenger<TowerBase*>::AddListener(GameEvents::TowerSale, {this, &StatisticsManager::OnTowerSale});
    Messenger<int>::AddListener(GameEvents::EnergySpent, {this, &StatisticsManager::OnEnergySpent});
    Messenger<>::AddListener(GameEvents::HideLoadingView, {this, &StatisticsManager::OnHideLoadingView});
    // Two handlers listen to the same message: one updates the totals, the other records the souls
    // left.
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, {this, &StatisticsManager::OnGameEnd});
    Messenger<int, int>::AddListener(GameEvents::EndGameEvent, {this, &StatisticsManager::OnGameEndSoulSafe});
    Messenger<>::AddListener(GameEvents::SoulLost, {this, &StatisticsManager::OnSoulLost});
    Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddGold, {this, &StatisticsManager::OnAddGold});
    Messenger<int, ResourceOrigin>::AddListener(GameEvents::AddCrystal, {this, &StatisticsManager::OnCrystalAdd});
    Messenger<int>::AddListener(GameEvents::SpendGold, {this, &StatisticsManager::OnSpendGold});
    Messenger<int, bool>::AddListener(GameEvents::WaveComplete, {this, &StatisticsManager::OnWaveComplete});
    Messenger<int, int, int>::AddListener(GameEvents::LevelComplete, {this, &StatisticsManager::OnLevelComplete});
    Messenger<>::AddListener(Keys::DOOR_OPENED, {this, &StatisticsManager::OnDoorOpened});
    // Set after the last subscription; OnDestroy uses it to tell this instance from a rejected
    // duplicate.
    subscribed_ = true;
}

void StatisticsManager::OnDestroy() {
    // The kept instance lives for the whole run; it is destroyed only when the engine ends, and
    // its handlers must not outlive it.
    if (!subscribed_) return;
    if (Link.get() == this) Link.Reset();
    // This list mirrors the one in Awake, with the same message types, event and method. A
    // listener added there needs its line here, or a message could reach a destroyed object.
    Messenger<UnitBase*>::RemoveListener(GameEvents::ObjectDieEnd, {this, &StatisticsManager::OnEnemyDie});
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerBuild, {this, &StatisticsManager::OnTowerBuildEvent});
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerSale, {this, &StatisticsManager::OnTowerSale});
    Messenger<int>::RemoveListener(GameEvents::EnergySpent, {this, &StatisticsManager::OnEnergySpent});
    Messenger<>::RemoveListener(GameEvents::HideLoadingView, {this, &StatisticsManager::OnHideLoadingView});
    Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, {this, &StatisticsManager::OnGameEnd});
    Messenger<int, int>::RemoveListener(GameEvents::EndGameEvent, {this, &StatisticsManager::OnGameEndSoulSafe});
    Messenger<>::RemoveListener(GameEvents::SoulLost, {this, &StatisticsManager::OnSoulLost});
    Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddGold, {this, &StatisticsManager::OnAddGold});
    Messenger<int, ResourceOrigin>::RemoveListener(GameEvents::AddCrystal, {this, &StatisticsManager::OnCrystalAdd});
    Messenger<int>::RemoveListener(GameEvents::SpendGold, {this, &StatisticsManager::OnSpendGold});
    Messenger<int, bool>::RemoveListener(GameEvents::WaveComplete, {this, &StatisticsManager::OnWaveComplete});
    Messenger<int, int, int>::RemoveListener(GameEvents::LevelComplete, {this, &StatisticsManager::OnLevelComplete});
    Messenger<>::RemoveListener(Keys::DOOR_OPENED, {this, &StatisticsManager::OnDoorOpened});
    subscribed_ = false;
}

void StatisticsManager::OnEnemyDie(UnitBase*) { AddI(Keys::ENEMIES_KILLED, 1); }
namespace {
// The name of the tower prototype's basis; empty (with a warning) when the tower has none.
std::string BasisNameOf(const TowerBase* tower) {
    // Each step can be missing: the tower, its prototype or the prototype's basis. All three end
    // in the warning and an empty name, and the build is still counted.
    const Prototype* prot = tower ? tower->MyPrototype.get() : nullptr;
    if (prot && prot->MyBasis) return prot->MyBasis->Name;
    engine::Log::Warning("a tower was built without a prototype basis; it counts under an empty basis name");
    return {};
}
} // namespace

// Besides counting, notes whether a tower stands on a damage bonus spot; one such build marks the
// whole battle until the next OnHideLoadingView.
void StatisticsManager::OnTowerBuildEvent(TowerBase* tower) {
    AddI(Keys::TOWERS_BUILD, 1);
    AddBasisBuild(BasisNameOf(tower));
    if (tower && tower->MyBonus == CurrentDropAreaBonus::Damage) useSpecialDropArea = true;
}

// Counts like OnTowerBuildEvent but leaves useSpecialDropArea alone. It is not subscribed, so
// calling it for a tower that was also announced by message counts that tower twice.
void StatisticsManager::OnTowerBuild(TowerBase* tB) {
    AddI(Keys::TOWERS_BUILD, 1);
    AddBasisBuild(BasisNameOf(tB));
}

void StatisticsManager::OnTowerSale(TowerBase*) { AddI(Keys::TOWERS_SOLD, 1); }
void StatisticsManager::OnEnergySpent(int energy) { AddI(Keys::ENERGY_SPENT, energy); }

// Starts the per-battle state afresh. The stored count of different bases keeps its old value
// until the next build rewrites it.
void StatisticsManager::OnHideLoadingView() {
    basisInOneGame.clear();
    useSpecialDropArea = false;
}

// Takes the starting souls and those left; more than 0 left counts as a win.
void StatisticsManager::OnGameEnd(int maxSoul, int soul) {
    if (soul > 0) AddI(Keys::GAMES_WON, 1);
    // Only a won battle finishes a special build-spot mission without the bonus spots.
    if (!useSpecialDropArea && soul > 0) PlayGamesScript::CheckForUseDropArea();
    engine::Settings& settings = engine::Settings::Current();
    const int lost = maxSoul - soul;
    // Starting with 25 souls and ending with 12 gives lost = 13: a stored StartSoul of 10 sets the
    // flag, one of 13 does not. With none stored, the default of 10000 keeps ordinary losses below
    // the limit.
    if (settings.GetInt(GameEvents::StartSoul, 10000) < lost) {
        engine::Log::Error(settings.GetInt(GameEvents::StartSoul, 0), " ", lost);
        const std::string flag = PlayGamesScript::SoulHack();
        if (flag.empty()) engine::Log::Error("the build names no soul achievement; its flag is not set");
        else settings.SetInt(flag, 1);
    }
}

// Overwrites the last value, on a loss too, so it describes the latest battle and not a total.
void StatisticsManager::OnGameEndSoulSafe(int, int soul) { SetLAST_GAME_SOUL_SAFE(soul); }
void StatisticsManager::OnSoulLost() { AddI(Keys::SOULS_LOST, 1); }

// Each origin has its own total, so the overall gain is the sum of the three. A new origin needs
// its own case to be counted.
void StatisticsManager::OnAddGold(int gold, ResourceOrigin origin) {
    switch (origin) {
    case ResourceOrigin::Earned: AddI(Keys::GOLD_EARNED, gold); break;
    case ResourceOrigin::Bought: AddI(Keys::GOLD_BOUGHT, gold); break;
    case ResourceOrigin::Advertised: AddI(Keys::GOLD_ADVETISED, gold); break;
    }
}

// Only earned and bought crystals have a total; advertised ones match neither branch and change
// nothing.
void StatisticsManager::OnCrystalAdd(int crystal, ResourceOrigin origin) {
    if (origin == ResourceOrigin::Earned) AddI(Keys::CRYSTAL_EARNED, crystal);
    else if (origin == ResourceOrigin::Bought) AddI(Keys::CRYSTAL_BOUGHT, crystal);
}

void StatisticsManager::OnSpendGold(int gold) { AddI(Keys::GOLD_SPENT, gold); }
void StatisticsManager::OnWaveComplete(int, bool) { AddI(Keys::WAVES_ELEMINATED, 1); }
// Keeps the stars of the latest completed level, replacing the earlier value.
void StatisticsManager::OnLevelComplete(int stars, int, int) { SetLAST_GAME_STARS(stars); }
void StatisticsManager::OnDoorOpened() { AddI(Keys::DOOR_OPENED, 1); }

// Updates two figures: how many different bases this battle has seen, and the uses of this basis
// over all battles. Building Arrows, Laser and Arrows gives 2 different bases, with two uses added
// for Arrows and one for Laser.
void StatisticsManager::AddBasisBuild(const std::string& basisName) {
    if (std::find(basisInOneGame.begin(), basisInOneGame.end(), basisName) == basisInOneGame.end())
        basisInOneGame.push_back(basisName);
    SetCountUniqBasisInOneGame(static_cast<int>(basisInOneGame.size()));
    AddI(Keys::BasisUses(basisName), 1);
}

void StatisticsManager::AddLevelTries(int level) { AddI(Keys::LevelTriesKey(level), 1); }

// The key is built from SpriteName, so modules that share it share one count. A null module, such
// as an empty slot, is ignored.
void StatisticsManager::AddModeUses(const ModulePrototype* mod) {
    if (mod) AddI(Keys::ModeKey(mod->SpriteName(), Keys::ModeKeyType::USES), 1);
}

void StatisticsManager::AddModuleWins(const ModulePrototype* mod) {
    if (mod) AddI(Keys::ModeKey(mod->SpriteName(), Keys::ModeKeyType::WINS), 1);
}

void StatisticsManager::SetModuleBuy(const ModulePrototype* mod, int value) {
    if (!mod) return;
    // Purchases under the BUY key, so that they never mix with the module's win count.
    const std::string key = Keys::ModeKey(mod->SpriteName(), Keys::ModeKeyType::BUY);
    // The default of -1 stands for no record yet. A stored 2 with value 1 becomes 3, while a
    // missing or negative record is replaced by value itself.
    const int current = engine::Settings::Current().GetInt(key, -1);
    SetI(key, current >= 0 ? current + value : value);
    // Only a single purchase is added to the order text, which grows by the asset name with no
    // separator added here.
    if (value == 1) SetMODE_BUY_ORDER(MODE_BUY_ORDER() + mod->name);
}

// Reads the total, adds and writes it back as a float. An absent key has to read as 0 for the
// first amount to count correctly.
void StatisticsManager::AddBasisDamage(int basisNum, float value) {
    SetF(Keys::BasisDamage(basisNum), GetF(Keys::BasisDamage(basisNum)) + value);
}

void StatisticsManager::AddDropZoneDamage(int level, int zone, float value) {
    SetF(Keys::DropZoneDamage(level, zone), GetF(Keys::DropZoneDamage(level, zone)) + value);
}

// A count of defeats per level and wave, kept as a float, so it must be read back with GetF and
// not GetI.
void StatisticsManager::LostOnWave(int level, int wave) {
    SetF(Keys::LevelWaveLoses(level, wave), GetF(Keys::LevelWaveLoses(level, wave)) + 1.0f);
}

// Appends to a numbered list: with a count of 3 the text goes to entry 3 and the count becomes 4.
// The text is written before the count, so the count does not cover an entry that is not there
// yet.
void StatisticsManager::WriteLog(const std::string& logStr) {
    const int n = GetI(Keys::LOGS_COUNT);
    SetS(Keys::Log(n), logStr);
    SetI(Keys::LOGS_COUNT, n + 1);
}

} // namespace game
