/*
 * Drives endless waves from two counters: waveIndex picks the list item, dopIndex is the level
 * that sets strength and energy. StartSpawnWave waits, sends one wave, gives the player time to
 * clear it and then calls StartSpawn for the next. The _enable flag is false while a wave is under
 * way; whichever comes first, WaveIsClear or the end of the routine, counts the wave and sets it,
 * so the other does not count it again. Health derives from gold: summed gold gives damage, and
 * damage split over speed and unit count gives health.
 */
#include "level/InfinitySpawnManager.h"

#include <string>
#include <vector>

#include "core/Element.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/UnitStats.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"
#include "level/UnitPoolSpawner.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// A null element counts as unshielded.
bool HasShield(const Element* e) { return e && e->EType != ElementType::None; }
} // namespace

// --- formulas

int InfinitySpawnManager::GetGoldAtLevel(int level) {
    if (level < 0) return 210;
    // The step between levels grows by 30: levels 0 to 3 give 210, 240, 300 and 390. One of two
    // neighbouring numbers is even, so the halving is exact.
    return 210 + 30 * (level + level * (level - 1) / 2);
}

// Sums levels 0 to level inclusive: level 2 gives 210 + 240 + 300 = 750. A negative level gives 0.
double InfinitySpawnManager::GetAllGoldAtLevel(int level) {
    double sum = 0;
    for (int i = 0; i <= level; ++i) sum += GetGoldAtLevel(i);
    return sum;
}

double InfinitySpawnManager::GetDamagePerLevel(int level) {
    // The sums are doubles, so 2 / 5 does not truncate to 0. Level 0: (3000 * 210 + 2000 * 450) *
    // 2 / 5 = 612000.
    return (3000 * GetAllGoldAtLevel(level) + 2000 * GetAllGoldAtLevel(level + 1)) * 2 / 5;
}

// The added constant keeps this divisor of GetStartHp above zero even for a unit with speed 0.
float InfinitySpawnManager::GetKoffUnitSpeed(float speed) { return speed * 0.4788f + 0.2558f; }

float InfinitySpawnManager::GetKoffDifficult(int level) { return minKfDiff + stepKDiff * static_cast<float>(level); }

// The count must not be 0; StartSpawnWave calls this only while looping over a wave's units, so it
// is at least 1 there.
double InfinitySpawnManager::GetStartHp(int count, float kSpeed, double dmg) { return dmg / kSpeed / count; }

double InfinitySpawnManager::GetFinallHp(int level, double startHp) { return GetKoffDifficult(level) * startHp; }

double InfinitySpawnManager::LevelHp(const UnitStats& kind, int n, int level) {
    // For 10 units of speed 1 at level 0: 612000 / 0.7346 / 10 is about 83311, and the difficulty
    // factor 0.15 leaves about 12497.
    return GetFinallHp(level, GetStartHp(n, GetKoffUnitSpeed(kind.MoveSpeed), GetDamagePerLevel(level)));
}

// --- lifecycle and bus

void InfinitySpawnManager::Awake() {
    SpawnManager::Awake();
    Messenger<>::AddListener(GameEvents::HideLoadingView, {this, &InfinitySpawnManager::Loading});
    loadingSubscribed_ = true;
}

void InfinitySpawnManager::OnDestroy() {
    if (loadingSubscribed_) Messenger<>::RemoveListener(GameEvents::HideLoadingView, {this, &InfinitySpawnManager::Loading});
    loadingSubscribed_ = false;
    SpawnManager::OnDestroy();
}

void InfinitySpawnManager::GameStart() {
    // No total: the waves never run out.
    Messenger<int>::Broadcast(GameEvents::NumberOfWaves, 0, kQuiet);
    SetEnable(true);
    StartSpawn();
}

void InfinitySpawnManager::SetEnable(bool value) {
    _enable = value;
    const int level = NextWaveLevel();
    // The level goes out twice to fill both level arguments of the event.
    Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, value, level, level, kQuiet);
}

void InfinitySpawnManager::WaveIsClear() {
    if (Enable()) return;
    ++waveIndex;
    // In a list of 5, finishing item 4 moves waveIndex to 5 and leaves dopIndex alone;
    // StartSpawnWave adds that level when it wraps.
    if (waveIndex < WaveCount()) ++dopIndex;
    // Past the list's end the wrap raises the level later; the event already names the next wave's.
    const int level = NextWaveLevel();
    Messenger<bool, int, int>::Broadcast(GameEvents::ForseWaveAvalebleStateChangeR, true, level, level, kQuiet);
    AddEnergy();
    // Set directly, since SetEnable would announce the availability a second time.
    _enable = true;
}

void InfinitySpawnManager::AddEnergy() {
    Messenger<float>::Broadcast(GameEvents::AddEnergy, static_cast<float>(static_cast<int>(energyPerwave)), kQuiet);
    // Cleared so that the same bonus cannot be paid twice.
    energyPerwave = 0;
}

void InfinitySpawnManager::Loading() {
    const engine::Settings* store = engine::Settings::CurrentOrNull();
    const int best = store ? store->GetInt(StoredLevelKey, 0) : 0;
    // Integer division rounds down to a multiple of five: 13 resumes at 10, and 4 at 0.
    if (best != 0) LoadingLevelWave(best / 5 * 5);
}

void InfinitySpawnManager::LoadingLevelWave(int level) {
    engine::Log::Error("LoadingLevelWave ", level);
    dopIndex = level;
    waveIndex = WaveCount() > 0 ? level % WaveCount() : level;
    if (level <= 0) return;
    // Pays the energy of levels 1 to level + 1 as starting capital: resuming at 5 gives 240 + 300
    // + 390 + 510 + 660 + 840 = 2940.
    for (int i = 1; i <= level + 1; ++i) {
        fullEnergy = static_cast<float>(GetGoldAtLevel(i));
        Messenger<float>::Broadcast(GameEvents::AddEnergy, static_cast<float>(GetGoldAtLevel(i)), kQuiet);
    }
}

// --- the wave routine

bool InfinitySpawnManager::PickElement(int level) {
    if (types.empty()) {
        engine::Log::Error("InfinitySpawnManager on ", gameObject()->name,
                           ": 'types' is empty, so the units have no element; the waves stop here");
        return false;
    }
    const int n = static_cast<int>(types.size());
    // Elements repeat in order: with 3 types, level 7 takes index 1.
    element = types[static_cast<size_t>(level < n ? level : level % n)];
    return true;
}

void InfinitySpawnManager::PrepareStat(const UnitStats& kind) {
    if (const auto* hydra = dynamic_cast<const HydraStats*>(&kind)) {
        engine::Log::Error(" IS HYDRA ");
        // The cast also yields null when there is no record yet, so the first hydra creates one.
        if (!dynamic_cast<HydraStats*>(stat_.get())) {
            stat_ = std::make_unique<HydraStats>();
            engine::Log::Error("new hydra stat");
        }
        static_cast<HydraStats*>(stat_.get())->childs = hydra->childs;
    } else if (!stat_ || dynamic_cast<HydraStats*>(stat_.get())) {
        stat_ = std::make_unique<UnitStats>();
        engine::Log::Error("new stat");
    }
}

engine::Routine InfinitySpawnManager::StartSpawnWave() {
    if (WaveList.empty()) {
        engine::Log::Error("InfinitySpawnManager on ", gameObject()->name, ": the wave list is empty; no wave starts");
        co_return;
    }
    if (waveIndex >= WaveCount()) {
        waveIndex = 0;
        ++dopIndex;
        StartSpawn();
        co_return;
    }
    // Copied, because the list position can change during the waits below. This copy serves only
    // the waiting.
    const SpawnWaveItem waiting = WaveList[static_cast<size_t>(waveIndex)];
    if (waiting.WaitClick && !FastStartWave) {
        // As in the campaign: the wave waits for the player with the button available.
        if (!Enable()) SetEnable(true);
        while (!FastStartWave) co_await engine::Seconds{1};
    } else if (!FastStartWave) {
        co_await engine::Seconds{waiting.TimeBeforeTheWave};
    }

    SetEnable(false);
    // The number stays this wave's, whatever a clear does to the level while it is sent.
    const int number = dopIndex + 1;
    Messenger<int, bool>::Broadcast(GameEvents::WaveStart, number, false, kQuiet);
    // Listeners run inside the broadcast and may stop this routine, so it checks before it touches
    // the wave's state.
    if (co_await engine::WasStopped{}) co_return;
    FastStartWave = false;

    // The item is taken now, not before the wait: a resume during the wait has moved the list on.
    if (waveIndex >= WaveCount()) waveIndex = 0;
    const SpawnWaveItem wave = WaveList[static_cast<size_t>(waveIndex)];
    std::vector<UnitStats*> order;
    if (!ComposeWave(wave, order)) {
        engine::Log::Error("InfinitySpawnManager: wave item ", waveIndex, " has ", wave.SpawnItems.size(),
                           " unit kinds but ", wave.SpawnCount.size(), " counts; the waves stop here");
        co_return;
    }
    const int n = static_cast<int>(order.size());
    // Must come before the total, which reads the element to decide on the shield split.
    if (!PickElement(dopIndex)) co_return;
    float total = 0;
    for (const UnitStats* kind : order) {
        if (!kind) continue;
        const auto health = static_cast<float>(LevelHp(*kind, n, dopIndex) * healthScale);
        total += HasShield(element) ? health / 2 : health;
    }
    // Requires a listener: the wave bar of the battle screen.
    Messenger<float>::Broadcast(GameEvents::AddNewWave, total);
    if (co_await engine::WasStopped{}) co_return;

    for (UnitStats* kind : order) {
        if (!kind) continue;
        PrepareStat(*kind);
        // Read afresh for each unit: a clear during sending can raise dopIndex, and later units
        // then take the new level's values.
        const int level = dopIndex;
        const int full = GetGoldAtLevel(level);
        fullEnergy = static_cast<float>(full);
        // About 30% of the level's energy is split over the kills, rounded down: level 0 with 10
        // units gives 6 each, leaving 210 - 60 = 150 as the bonus.
        unitEnergy = static_cast<float>(static_cast<int>(static_cast<float>(full) * 0.3f / static_cast<float>(n)));
        damage = GetDamagePerLevel(level);
        hp = GetFinallHp(level, GetStartHp(n, GetKoffUnitSpeed(kind->MoveSpeed), damage));
        MaxHp = static_cast<float>(hp * healthScale);
        if (!PickElement(level)) co_return;
        const bool shielded = HasShield(element);
        // A shield takes half of the health rather than adding to it: 1000 becomes 500 health and
        // 500 shield.
        const float health = shielded ? MaxHp / 2 : MaxHp;
        stat_->SetStats(kind->MoveSpeed, health, static_cast<int>(unitEnergy), kind->model, element,
                        kind->UnitArmorType, shielded ? health : 0);
        energyPerwave = fullEnergy - unitEnergy * static_cast<float>(n);
        UnitPoolSpawner* pool = PoolSpawner.get();
        if (!pool) {
            engine::Log::Error("InfinitySpawnManager: no unit pool; the waves stop here");
            co_return;
        }
        pool->SpawnUnit(*stat_, path.get(), 0, 1);
        if (co_await engine::WasStopped{}) co_return;
        co_await engine::Seconds{wave.TimeBetweenSpawnUnit};
    }

    Messenger<int, bool>::Broadcast(GameEvents::WaveComplete, number, false, kQuiet);
    if (co_await engine::WasStopped{}) co_return;
    // The time left to earn the bonus; once SetEnable(true) runs below, WaveIsClear returns
    // without paying.
    co_await engine::Seconds{wave.TimeToKillWave};

    // Still false means that no clear has counted this wave yet.
    if (!Enable()) {
        ++waveIndex;
        if (waveIndex < WaveCount()) ++dopIndex;
    }
    SetEnable(true);
    if (co_await engine::WasStopped{}) co_return;
    StartSpawn();
}

} // namespace game
