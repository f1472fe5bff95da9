/*
 * Turns battle messages and exit-zone reports into a single end-of-battle message. Spawns and
 * deaths keep the unit count, while the zone's report and the look at each fixed step both lead to
 * LetOut, which takes souls and sends units out. CheckGameResult runs after a lost soul, after the
 * last wave is sent and after later deaths; the gameEnd flag it sets stops further results and
 * freezes the unit count.
 */
#include "level/EnemyWatcher.h"

#include <exception>
#include <utility>
#include <vector>

#include "battle/IBaseInfo.h"
#include "battle/UnitBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/util/Log.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

void EnemyWatcher::Awake() {
    if (!watcher) watcher = GetComponent<Watcher>();
    Messenger<int>::AddListener(GameEvents::SET_MAX_SOUL, {this, &EnemyWatcher::SetMaxSoul});
    Messenger<>::AddListener(GameEvents::ADD_EXTRA_SOUL, {this, &EnemyWatcher::AddExtraSoul});
    Messenger<int, bool>::AddListener(GameEvents::WaveComplete, {this, &EnemyWatcher::NewWaveComplite});
    Messenger<IBaseInfo*>::AddListener(GameEvents::ObjectSpawnEnd, {this, &EnemyWatcher::UnitSpawnEnd});
    // Either message takes a unit off the count, so the count holds only if each unit sends just
    // one of them.
    Messenger<UnitBase*>::AddListener(GameEvents::ObjectDieEnd, {this, &EnemyWatcher::UnitDieStart});
    Messenger<UnitBase*>::AddListener(GameEvents::UnspawnEnd, {this, &EnemyWatcher::UnitDieStart});
    if (watcher) watcher->AddUnitsUpdated({this, &EnemyWatcher::UnitsUpdated});
    subscribed_ = true;
}

void EnemyWatcher::OnDestroy() {
    // Without a completed Awake there is nothing to remove.
    if (!subscribed_) return;
    Messenger<int>::RemoveListener(GameEvents::SET_MAX_SOUL, {this, &EnemyWatcher::SetMaxSoul});
    Messenger<>::RemoveListener(GameEvents::ADD_EXTRA_SOUL, {this, &EnemyWatcher::AddExtraSoul});
    Messenger<int, bool>::RemoveListener(GameEvents::WaveComplete, {this, &EnemyWatcher::NewWaveComplite});
    Messenger<IBaseInfo*>::RemoveListener(GameEvents::ObjectSpawnEnd, {this, &EnemyWatcher::UnitSpawnEnd});
    Messenger<UnitBase*>::RemoveListener(GameEvents::ObjectDieEnd, {this, &EnemyWatcher::UnitDieStart});
    Messenger<UnitBase*>::RemoveListener(GameEvents::UnspawnEnd, {this, &EnemyWatcher::UnitDieStart});
    if (watcher) watcher->RemoveUnitsUpdated({this, &EnemyWatcher::UnitsUpdated});
    subscribed_ = false;
}

void EnemyWatcher::NewWaveComplite(int, bool last) {
    waveComplite = last;
    // The last unit may have finished dying before the last wave was sent completely; nothing
    // else would run the check then.
    if (last) CheckGameResult();
}

void EnemyWatcher::UnitSpawnEnd(IBaseInfo* info) {
    // The cast keeps other battle objects out of the count, which only units bring down again.
    if (gameEnd || !dynamic_cast<UnitBase*>(info)) return;
    unitsSpawnCoun += 1;
}

void EnemyWatcher::UnitDieStart(UnitBase* unit) {
    if (!unit || gameEnd) return;
    unitsSpawnCoun -= 1;
    // Goes out whenever the count is down to zero, also between waves, and before the result is
    // checked.
    if (unitsSpawnCoun <= 0) Messenger<>::Broadcast(GameEvents::WAVE_CLEAR, kQuiet);
    if (waveComplite) CheckGameResult();
}

void EnemyWatcher::UnitsUpdated(Watcher* zone) {
    if (!zone) return;
    LetOut(zone->units);
    // Emptied in every case, so a unit that caused an error is not handled twice.
    zone->units.clear();
}

void EnemyWatcher::FixedUpdate() {
    Watcher* zone = watcher.get();
    if (!zone) return;
    // Only units already heading out are kept here, so a unit merely standing in the zone is left
    // alone by this step.
    std::vector<engine::Ref<IBaseControl>> leaving = zone->UnitsInside();
    std::erase_if(leaving, [](const engine::Ref<IBaseControl>& u) {
        auto* unit = dynamic_cast<UnitBase*>(u.get());
        return !unit || !unit->IsExitMove();
    });
    if (!leaving.empty()) LetOut(std::move(leaving));
}

void EnemyWatcher::LetOut(std::vector<engine::Ref<IBaseControl>> units) {
    // An error ends the handling of this batch but reaches only the log, not the caller.
    try {
        for (const engine::Ref<IBaseControl>& entry : units) {
            auto* unit = dynamic_cast<UnitBase*>(entry.get());
            if (!unit) continue;
            if (unit->HaveSoul()) {
                // Cleared before the soul is counted, so a carrier met again at the next fixed
                // step does not cost a second one.
                unit->SetHaveSoul(false);
                Messenger<>::Broadcast(GameEvents::SoulLost, kQuiet);
                SoulCollect += 1;
                CheckGameResult();
            }
            if (unit->IsExitMove()) unit->DieOnReachedTheExit();
        }
    } catch (const std::exception& e) {
        engine::Log::Error("EnemyWatcher on ", gameObject()->name, ": ", e.what());
    }
}

void EnemyWatcher::CheckGameResult() {
    if (gameEnd) return;
    // Defeat is tested first: if the last unit carries out the last soul, the battle is lost.
    if (SoulCollect >= MaxSoul) {
        // Set before the broadcast, so a listener that triggers another check cannot end the
        // battle twice.
        gameEnd = true;
        Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, MaxSoul, 0, kQuiet);
    } else if (unitsSpawnCoun <= 0 && waveComplite) {
        gameEnd = true;
        // The second number is the souls kept: 10 with 3 lost gives 7. It is at least 1, since the
        // branch above takes the other cases.
        Messenger<int, int>::Broadcast(GameEvents::EndGameEvent, MaxSoul, MaxSoul - SoulCollect, kQuiet);
    }
}

} // namespace game
