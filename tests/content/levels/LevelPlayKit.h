#pragma once
// A battle level played headless as the player plays it: taps on the spots, the
// cards and the tower panel's buttons, at set game times, until the battle's
// watcher announces its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/DataAssetDatabase.h"
#include "core/DataHolder.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UITestDriver.h"
#include "engine/util/Random.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "level/CorePresenter.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/SpawnManager.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace level_play {

// One step of a layout: at `at` game seconds, build card `card` on `spot`, level its tower up, sell it,
// or press the object at path `spot` (a mechanism's button).
struct Move {
    enum Kind { Build, Up, Sell, Press } kind;
    float at;
    std::string spot;
    int card = 0;
};

// A module the workshop puts into a slot of one of the nine prototypes.
struct Fit {
    int prototype;
    int slot;
    std::string module; // its class name
    int level;
};

struct Outcome {
    // The battle's result as its watcher announced it: souls kept of the soul count.
    bool ended = false;
    int soulsKept = -1;
    bool allWavesSent = false;
    int enemiesLeft = 0;
    int souls = 0;
    int maxSouls = 0;
    float seconds = 0;
    std::vector<std::string> failedMoves;
    std::vector<std::string> left; // the enemy units still on the field, where they are
};

class LevelPlayKit : public testing_support::EngineFixture {
protected:
    static constexpr const char* kPanel = "Battle/BattleScreen/BuildPanel";
    static constexpr const char* kTowerPanel = "Battle/BattleScreen/TowerPanel";

    void Load(const std::string& scene) {
        // The same draws whichever level played before in this process.
        engine::Random::InitState(1);
        ASSERT_TRUE(testing_support::UseGameTexts());
        ASSERT_TRUE(testing_support::LoadGameScene(engine, scene));
        waves = engine::GameObject::Find("/Waves")->GetComponent<game::SpawnManager>();
        core = engine::GameObject::Find("/Core")->GetComponent<game::CorePresenter>();
        ASSERT_NE(waves, nullptr);
        ASSERT_NE(core, nullptr);
        game::Messenger<int, int>::AddListener(game::GameEvents::EndGameEvent, {this, &LevelPlayKit::OnEnd});
        listening_ = true;
        // The level's start runs on the first frame; the panels hide themselves during the next ones.
        StepSeconds(0.5f);
    }

    // The modules set as the workshop sets them: through the prototype store, which keeps them.
    void Equip(const std::vector<Fit>& fits) {
        for (const Fit& f : fits) {
            game::ModulePrototype* m = game::DataAssetDatabase::FindModuleS(f.module, f.level);
            ASSERT_NE(m, nullptr) << f.module << "_" << f.level;
            game::Messenger<int, int, game::ModulePrototype*>::Broadcast(game::GameEvents::ModuleInPrototypeUpdated, f.prototype,
                                                                           f.slot, m, game::MessengerMode::DONT_REQUIRE_LISTENER);
        }
        Step(2);
        for (const Fit& f : fits)
            ASSERT_EQ(game::DataHolder::Link->GetPrototype(f.prototype)->MyModes.at(static_cast<size_t>(f.slot)),
                      game::DataAssetDatabase::FindModuleS(f.module, f.level))
                << "prototype " << f.prototype << " slot " << f.slot;
    }

    void TearDown() override {
        if (listening_) game::Messenger<int, int>::RemoveListener(game::GameEvents::EndGameEvent, {this, &LevelPlayKit::OnEnd});
    }
    void OnEnd(int /*maxSoul*/, int kept) {
        ended_ = true;
        kept_ = kept;
    }

    int EnemiesAlive() const {
        int n = 0;
        engine::World::Current().ForEachObject(
            [&](engine::GameObject& go) {
                if (go.GetComponent<game::UnitBase>()) ++n;
            },
            false);
        return n;
    }

    game::TowerBase* TowerOn(const std::string& spot) const {
        auto* area = driver.FindObject("DropAreas/" + spot)->GetComponent<game::DropArea>();
        for (engine::Transform* child : driver.FindObject("UnitsMap")->transform().children())
            if (auto* t = child->gameObject()->GetComponent<game::TowerBase>();
                t && child->gameObject()->activeSelf() && t->DropAreaPosition.get() == area)
                return t;
        return nullptr;
    }

    // Plays the moves at their times, then on until the waves are over and the field is clear,
    // or the core is empty, or `limit` game seconds have passed.
    Outcome Play(std::vector<Move> moves, float limit) {
        Outcome out;
        out.maxSouls = core->Soul();
        float t = 0;
        size_t next = 0;
        const float dt = kFrame;
        while (t < limit) {
            while (next < moves.size() && moves[next].at <= t) Do(moves[next++], out);
            Step(1, dt);
            t += dt;
            if (probe) probe(t);
            if (stop && stop()) break;
            out.allWavesSent = waves->waveIndex >= waves->WaveCount();
            if (ended_) break;
        }
        out.ended = ended_;
        out.soulsKept = kept_;
        out.enemiesLeft = EnemiesAlive();
        engine::World::Current().ForEachObject(
            [&](engine::GameObject& go) {
                if (go.GetComponent<game::UnitBase>()) {
                    const engine::Vector3 p = go.transform().position();
                    out.left.push_back(go.name + " at " + std::to_string(p.x) + "," + std::to_string(p.z));
                }
            },
            false);
        out.souls = core->Soul();
        out.seconds = t;
        return out;
    }

    void Tap(const std::string& path, Outcome& out, const std::string& what) {
        if (!driver.Click(path)) out.failedMoves.push_back(what + ": no tap on " + path);
        Step();
    }

    void Do(const Move& m, Outcome& out) {
        const std::string what = m.spot + "@" + std::to_string(static_cast<int>(m.at));
        switch (m.kind) {
        case Move::Press:
            Tap(m.spot, out, what);
            break;
        case Move::Build:
            Tap("DropAreas/" + m.spot, out, what);
            StepSeconds(0.4f);
            Tap(std::string(kPanel) + "/TowersPack/Card" + std::to_string(m.card), out, what);
            StepSeconds(0.4f);
            if (!TowerOn(m.spot)) out.failedMoves.push_back(what + ": nothing built");
            break;
        case Move::Up:
        case Move::Sell: {
            // The panel opens on a tap on a tower whose build-up is over.
            game::TowerBase* tower = TowerOn(m.spot);
            if (!tower) {
                out.failedMoves.push_back(what + ": no tower");
                break;
            }
            const int level = tower->MyLevel;
            game::EnergyGenerator* bank = game::EnergyGenerator::Link.get();
            const float before = bank ? bank->_energy : 0;
            // Towers share their name: tap the tower's place on the screen.
            if (engine::Camera* cam = engine::Camera::main()) {
                const engine::Vector3 sp = cam->WorldToScreenPoint(tower->transform()->position());
                driver.ClickAt({sp.x, sp.y});
            }
            Step();
            StepSeconds(0.4f);
            Tap(std::string(kTowerPanel) + (m.kind == Move::Up ? "/Upgrade/Button" : "/Sell/Button"), out, what);
            StepSeconds(0.4f);
            if (m.kind == Move::Up && tower->MyLevel != level + 1)
                out.failedMoves.push_back(what + ": not levelled with " + std::to_string(before) + " energy, cost " +
                                          std::to_string(tower->LevelUpCost));
            // A sale pays at once; the tower itself stays on its spot for a while.
            if (m.kind == Move::Sell && !(bank && bank->_energy > before)) out.failedMoves.push_back(what + ": not sold");
            break;
        }
        }
    }

    engine::UITestDriver driver{engine};
    // Looks at the battle after every frame of Play.
    std::function<void(float)> probe;
    // Ends Play early when it answers true.
    std::function<bool()> stop;
    bool listening_ = false;
    bool ended_ = false;
    int kept_ = -1;
    game::SpawnManager* waves = nullptr;
    game::CorePresenter* core = nullptr;
};

} // namespace level_play
