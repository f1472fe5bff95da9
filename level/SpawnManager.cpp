/*
 * Each wave is one run of StartSpawnWave, which waits, announces, spawns and then starts its
 * successor through StartSpawn, so the single handle cr covers the running wave. _enable does
 * double duty: it tells whether an early send is accepted and, while a wave runs, whether
 * WaveIsClear has already moved waveIndex on. Bus listeners may replace the routine in the middle
 * of a broadcast, which is why it checks WasStopped before going on.
 */
#include "level/SpawnManager.h"

#include <algorithm>

#include "battle/Movement.h"
#include "core/DataAssetDatabase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/Mission.h"
#include "core/UnitStats.h"
#include "engine/loop/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/util/Log.h"
#include "level/UnitPoolSpawner.h"
#include "menus/MissionManager.h"
#include "visuals/WorldLabels.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
constexpr float kSpawnPointRadius = 3;
} // namespace

void SpawnManager::Awake() {
    // A missing scene object leaves the static as it was.
    if (engine::GameObject* exit = engine::GameObject::Find("PointOfPath_upSpawn"))
        Movement::ExitPosotion = &exit->transform();
    if (engine::GameObject* core = engine::GameObject::Find("PointOfPath_down"))
        Movement::CorePosition = &core->transform();
    if (UnitPoolSpawner* pool = PoolSpawner.get()) {
        const engine::Vector3 at = pool->transform()->position();
        engine::NavMeshHit hit;
        // Without a mesh near the pool the units start their route from the pool itself.
        Movement::SpawnPoint =
            engine::NavMesh::SamplePosition(at, hit, kSpawnPointRadius, engine::NavMesh::AllAreas) ? hit.position : at;
    }
    if (engine::GameObject* camera = engine::GameObject::Find("Camera")) MaintainRotation::cameraObj = &camera->transform();
    waveIndex = 0;
    dopIndex = 0;
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &SpawnManager::GameStart});
    Messenger<>::AddListener(GameEvents::NextWaveSendByUser, {this, &SpawnManager::FastOnClick});
    Messenger<>::AddListener(GameEvents::WAVE_CLEAR, {this, &SpawnManager::WaveIsClear});
    subscribed_ = true;
}

void SpawnManager::OnDestroy() {
    if (!subscribed_) return;
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &SpawnManager::GameStart});
    Messenger<>::RemoveListener(GameEvents::NextWaveSendByUser, {this, &SpawnManager::FastOnClick});
    Messenger<>::RemoveListener(GameEvents::WAVE_CLEAR, {this, &SpawnManager::WaveIsClear});
    subscribed_ = false;
}

void SpawnManager::GameStart() {
    Messenger<int>::Broadcast(GameEvents::NumberOfWaves, WaveCount(), kQuiet);
    // Enabled before the routine starts, so the first wave can be sent during its wait.
    SetEnable(true);
    StartSpawn();
}

void SpawnManager::SetEnable(bool value) {
    _enable = value;
    Messenger<bool, int>::Broadcast(GameEvents::ForceWaveAvalebleStateChange, value, waveIndex, kQuiet);
}

void SpawnManager::StartSpawn() {
    if (cr.running()) StopRoutine(cr);
    cr = StartRoutine(StartSpawnWave());
}

void SpawnManager::FastOnClick() {
    // A send is refused while the game is paused. With repeatWave, a send during an uncleared wave
    // drops its remaining units and plays the same waveIndex again.
    if ((!Enable() && !repeatWave) || engine::Time::timeScale() <= 0) return;
    FastStartWave = true;
    StartSpawn();
}

void SpawnManager::WaveIsClear() {
    // Enabled means the clear was already counted or no wave has started, so waveIndex stays.
    if (Enable()) return;
    ++waveIndex;
    Messenger<bool, int>::Broadcast(GameEvents::ForceWaveAvalebleStateChange, true, waveIndex, kQuiet);
    // Written directly because SetEnable would broadcast a second time.
    _enable = waveIndex < WaveCount();
}

void SpawnManager::AddNew() { WaveList.emplace_back(); }

void SpawnManager::Remove(int index) {
    if (index < 0 || index >= WaveCount()) return;
    WaveList.erase(WaveList.begin() + index);
}

bool SpawnManager::ComposeWave(const SpawnWaveItem& wave, std::vector<UnitStats*>& order) {
    order.clear();
    if (wave.SpawnCount.size() < wave.SpawnItems.size()) return false;
    const int max = wave.SpawnCount.empty() ? 0 : *std::max_element(wave.SpawnCount.begin(), wave.SpawnCount.end());
    std::vector<float> accumulator(wave.SpawnCount.size(), 0.0f);
    for (int i = 0; i < max; ++i) {
        for (size_t k = 0; k < wave.SpawnItems.size(); ++k) {
            const int c = wave.SpawnCount[k];
            // A kind with fewer than max units is due each time i passes another step. With counts
            // of 4 for A and 1 for B, max is 4 and B's step is 4 / 2 = 2, so B joins in pass 2 and
            // the order is A A A B A. A count of zero has a step of max, which i never reaches.
            const float step = static_cast<float>(max) / static_cast<float>(c + 1);
            if (c == max) {
                order.push_back(wave.SpawnItems[k]);
            } else if (i > 0 && static_cast<float>(i) >= step + accumulator[k]) {
                accumulator[k] += step;
                order.push_back(wave.SpawnItems[k]);
            }
        }
    }
    return true;
}

float SpawnManager::HealthFactor() {
    MissionManager* missions = MissionManager::Link.get();
    if (!missions || missions->MissionT != MissionType::HARD) return 1;
    if (!missions->selectMission) {
        engine::Log::Error("SpawnManager: hard mode without a selected mission; units keep their health");
        return 1;
    }
    Mission* mission = DataAssetDatabase::GetMissionbyLevelS(missions->selectMission->Level);
    if (!mission) {
        engine::Log::Error("SpawnManager: no mission asset for level ", missions->selectMission->Level,
                           "; units keep their health");
        return 1;
    }
    return mission->DifficultyFactor;
}

void SpawnManager::ShowProgressBar(bool show) {
    if (engine::GameObject* bar = progressBar.get()) bar->SetActive(show);
    if (show)
        if (engine::UISprite* fill = proggressSprite.get()) fill->SetFillAmount(1);
}

engine::Routine SpawnManager::StartSpawnWave() {
    // StartSpawn is also called after the last wave; this run then just ends.
    if (waveIndex >= WaveCount()) {
        co_await engine::EndOfFrame{};
        co_return;
    }
    // A copy: the list may be edited while the wave runs.
    const SpawnWaveItem wave = WaveList[static_cast<size_t>(waveIndex)];
    ShowProgressBar(true);
    // FastOnClick sets the flag and replaces this routine, so the new run skips both waits; the
    // polling loop ends by itself only if the flag is set some other way.
    if (wave.WaitClick && !FastStartWave) {
        // The wave waits for the player: the button is available and the early send starts it.
        if (!Enable()) SetEnable(true);
        while (!FastStartWave) co_await engine::Seconds{1};
    } else if (!FastStartWave) {
        co_await engine::Seconds{wave.TimeBeforeTheWave};
    }

    // Also lets WaveIsClear act on this wave, since it returns at once while enabled.
    SetEnable(false);
    // The number and the last-wave flag belong to this wave, whatever a clear does to waveIndex meanwhile.
    const int number = waveIndex + 1;
    const bool last = number >= WaveCount();
    Messenger<int, bool>::Broadcast(GameEvents::WaveStart, number, last, kQuiet);
    // A WaveStart listener may have replaced this routine; going on would play two waves at once
    // and clear a flag its successor needs.
    if (co_await engine::WasStopped{}) co_return;
    FastStartWave = false;
    ShowProgressBar(false);

    const float factor = HealthFactor();
    std::vector<UnitStats*> order;
    if (!ComposeWave(wave, order)) {
        engine::Log::Error("SpawnManager: wave ", number, " has ", wave.SpawnItems.size(), " unit kinds but ",
                           wave.SpawnCount.size(), " counts; the waves stop here");
        co_return;
    }
    // Adds up the same kinds and factor that are spawned below; two units of 50 with factor 1.5
    // give 150.
    float total = 0;
    for (const UnitStats* kind : order)
        if (kind) total += kind->MaxHp * factor;
    // Requires a listener: the wave bar of the battle screen.
    Messenger<float>::Broadcast(GameEvents::AddNewWave, total);
    if (co_await engine::WasStopped{}) co_return;

    for (UnitStats* kind : order) {
        if (!kind) continue;
        UnitPoolSpawner* pool = PoolSpawner.get();
        if (!pool) {
            engine::Log::Error("SpawnManager: no unit pool; the waves stop here");
            co_return;
        }
        pool->SpawnUnit(*kind, path.get(), 0, factor);
        if (co_await engine::WasStopped{}) co_return;
        // The wait follows the last unit too: three units at 1 second leave at 0, 1 and 2, and
        // WaveComplete goes out at 3.
        co_await engine::Seconds{wave.TimeBetweenSpawnUnit};
    }

    Messenger<int, bool>::Broadcast(GameEvents::WaveComplete, number, last, kQuiet);
    if (co_await engine::WasStopped{}) co_return;
    co_await engine::Seconds{wave.TimeToKillWave};

    // If WaveIsClear ran meanwhile with waves left, it already raised waveIndex and enabled
    // sending, and raising it again would skip a wave.
    if (!Enable()) {
        ++waveIndex;
        ++dopIndex;
    }
    SetEnable(waveIndex < WaveCount() || repeatWave);
    if (co_await engine::WasStopped{}) co_return;
    StartSpawn();
}

} // namespace game
