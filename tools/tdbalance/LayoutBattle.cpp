/*
 * Plays one battle in fixed steps with towers placed and levelled by the caller's plan, and counts
 * what each wave takes from the core. Messenger events land in a local Listener, which holds the
 * latest wave number and the closing figures. PlayLayout matches planned towers to drop areas
 * once, then equips them before its main loop and again whenever the Listener's wave number grows.
 * The battle scene has to be active before the call.
 */
#include "tools/tdbalance/LayoutBattle.h"

#include <algorithm>

#include "battle/TowerBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "level/CorePresenter.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/TowerCreator.h"
#include "modules/Prototype.h"

namespace tdbalance {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Shared between the message handlers and the main loop; `waves` points into the result, so that
// vector must not be resized while the handlers are registered.
struct Listener {
    int wave = 0, lastStarted = 0;
    bool ended = false, completed = false;
    int maxSoul = 0, soul = 0, stars = 0;
    std::vector<WaveOutcome>* waves = nullptr;
    void OnWave(int number, bool) { wave = number; }
    void OnEnd(int m, int s) {
        ended = true;
        maxSoul = m;
        soul = s;
    }
    void OnComplete(int st, int, int) {
        completed = true;
        stars = st;
    }
    void OnLost() {
        // Wave numbers start at 1 and the vector at 0; a soul lost before the first wave or after
        // the last expected one is not counted.
        if (wave >= 1 && wave <= static_cast<int>(waves->size())) ++(*waves)[static_cast<size_t>(wave - 1)].lost;
    }
};

// Looks the tower up afresh among the live objects, so a null result means the area is still free.
game::TowerBase* TowerOn(const game::DropArea* area) {
    for (game::TowerBase* t : engine::FindObjectsOfType<game::TowerBase>())
        if (t->DropAreaPosition.get() == area) return t;
    return nullptr;
}

} // namespace

LayoutBattleResult PlayLayout(engine::Engine& eng, const std::vector<LayoutTower>& layout, int waveCount,
                              float limitSeconds) {
    LayoutBattleResult r;
    r.waves.resize(static_cast<size_t>(std::max(waveCount, 0)));
    Listener l;
    l.waves = &r.waves;
    // Registered before the first step, so that a message sent in the opening frames is not
    // missed.
    game::Messenger<int, bool>::AddListener(game::GameEvents::WaveStart, {&l, &Listener::OnWave});
    game::Messenger<int, int>::AddListener(game::GameEvents::EndGameEvent, {&l, &Listener::OnEnd});
    game::Messenger<int, int, int>::AddListener(game::GameEvents::LevelComplete, {&l, &Listener::OnComplete});
    game::Messenger<>::AddListener(game::GameEvents::SoulLost, {&l, &Listener::OnLost});

    // The level starts on its first frames.
    for (int i = 0; i < 30; ++i) eng.Step(kFrame);
    engine::GameObject* builderObject = engine::GameObject::Find("Builder");
    game::TowerCreator* builder = builderObject ? builderObject->GetComponent<game::TowerCreator>() : nullptr;
    std::vector<game::DropArea*> areas = engine::FindObjectsOfType<game::DropArea>();
    std::vector<game::DropArea*> chosen;
    if (!builder) r.problems.push_back("the battle has no builder");
    for (const LayoutTower& t : layout) {
        game::DropArea* best = nullptr;
        float bestDistance = 1.0f; // a spot of the recording is where the battle's is
        for (game::DropArea* a : areas) {
            const float d = engine::Vector3::Distance(a->transform()->position(), t.spot);
            if (d < bestDistance) {
                bestDistance = d;
                best = a;
            }
        }
        if (!best) r.problems.push_back("no spot of the battle stands where the layout's " + t.basis + " does");
        // Pushed even when null, because `chosen` and `spent` are read with the index of `layout`.
        chosen.push_back(best);
    }
    std::vector<float> spent(layout.size(), 0);
    // Builds and levels every tower up to the energy it has for `wave`, paying out of a topped-up bank.
    auto equip = [&](int wave) {
        game::EnergyGenerator* bank = game::EnergyGenerator::Link.get();
        if (!builder || !bank) return;
        for (size_t i = 0; i < layout.size(); ++i) {
            const LayoutTower& t = layout[i];
            if (!chosen[i] || t.energyPerWave.empty()) continue;
            // Wave 1 reads entry 0, and waves past the end keep the last entry: wave 5 with three
            // entries reads min(4, 2) = 2.
            const float target = t.energyPerWave[std::min(static_cast<size_t>(std::max(wave - 1, 0)), t.energyPerWave.size() - 1)];
            game::TowerBase* tower = TowerOn(chosen[i]);
            if (!tower) {
                game::Prototype* proto = nullptr;
                for (const auto& p : builder->prototypeList)
                    if (p && p->MyBasis && p->MyBasis->Name == t.basis) proto = p.get();
                if (!proto) {
                    r.problems.push_back("the battle has no card for " + t.basis);
                    // A null spot makes later calls skip this tower, so the problem is reported
                    // once and not at every wave.
                    chosen[i] = nullptr;
                    continue;
                }
                const float cost = static_cast<float>(proto->GetBaseCost());
                // The base cost is added even if it exceeds the target, so each planned tower is
                // built; the target limits only the level-ups.
                bank->_energy += cost;
                builder->activDropArea = chosen[i];
                builder->BuildTower(proto->PrototypeId);
                // The new tower is searched for only after one more frame. This frame is not added
                // to `seconds`.
                eng.Step(kFrame);
                tower = TowerOn(chosen[i]);
                if (!tower) {
                    r.problems.push_back("a " + t.basis + " could not be built on " + chosen[i]->gameObject()->name);
                    chosen[i] = nullptr;
                    continue;
                }
                spent[i] = cost;
                ++r.built;
            }
            // The half unit absorbs rounding in the target: with 70 spent, a level-up of 30 and a
            // target of 99.6, 100 <= 100.1 still passes.
            while (!tower->IsMaxLevel() && spent[i] + static_cast<float>(tower->LevelUpCost) <= target + 0.5f) {
                const int level = tower->MyLevel;
                bank->_energy += static_cast<float>(tower->LevelUpCost);
                const float cost = static_cast<float>(tower->LevelUpCost);
                tower->LevelUp();
                // Without this exit a refused level-up would repeat for ever, since neither
                // `spent` nor the level would change.
                if (tower->MyLevel == level) break;
                spent[i] += cost;
                ++r.levelUps;
            }
        }
    };
    equip(1);
    int equipped = 1, soulsBefore = -1;
    const int frames = static_cast<int>(limitSeconds / kFrame);
    for (int f = 0; f < frames && !l.completed; ++f) {
        eng.Step(kFrame);
        r.seconds += kFrame;
        if (l.wave > equipped) {
            equipped = l.wave;
            equip(equipped);
        }
        auto cores = engine::FindObjectsOfType<game::CorePresenter>();
        if (!cores.empty()) {
            const int souls = cores.front()->Soul();
            // Only drops count, and the baseline follows rises too: 20, 18, 19, 17 gives 2 + 2 = 4
            // taken.
            if (soulsBefore >= 0 && souls < soulsBefore && l.wave >= 1 && l.wave <= waveCount)
                r.waves[static_cast<size_t>(l.wave - 1)].taken += soulsBefore - souls;
            soulsBefore = souls;
        }
    }
    // The Listener lives on this stack frame, so every registration must be undone before the
    // return.
    game::Messenger<int, bool>::RemoveListener(game::GameEvents::WaveStart, {&l, &Listener::OnWave});
    game::Messenger<int, int>::RemoveListener(game::GameEvents::EndGameEvent, {&l, &Listener::OnEnd});
    game::Messenger<int, int, int>::RemoveListener(game::GameEvents::LevelComplete, {&l, &Listener::OnComplete});
    game::Messenger<>::RemoveListener(game::GameEvents::SoulLost, {&l, &Listener::OnLost});
    r.finished = l.ended;
    r.stars = l.stars;
    r.soulsKept = l.soul;
    r.maxSouls = l.maxSoul;
    return r;
}

} // namespace tdbalance
