#pragma once
// Plays the battle scene that is active, as a player would, with taps only:
// builds on the free spots that cover most of the enemies' route, levels up
// the towers that cover most of it once no good spot is left, sells towers the
// route no longer passes when it changes, and uses the skill once the field
// is busy. Stops when the battle's result is announced.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/ui/UITestDriver.h"
#include "engine/util/Math.h"

namespace engine {
class Engine;
class GameObject;
}
namespace game {
class DropArea;
class TowerBase;
class TowerCreator;
} // namespace game

namespace autoplay {

struct BattleResult {
    std::string scene;
    bool finished = false; // the result was announced
    int stars = 0;
    int souls = 0, maxSouls = 0; // kept of the count
    int gold = 0, crystals = 0;
    int wavesSent = 0, waveCount = 0;
    double gameSeconds = 0;
    int64_t frames = 0;
    int builds = 0, levelUps = 0, sales = 0, skills = 0;
    std::vector<std::string> problems; // taps that did not do what they should
};

class BattlePlayer {
public:
    BattlePlayer(engine::Engine& eng, float frameSeconds, bool fast);
    ~BattlePlayer();
    BattlePlayer(const BattlePlayer&) = delete;
    BattlePlayer& operator=(const BattlePlayer&) = delete;

    // Plays until the result is announced or `limitSeconds` game seconds have passed; frames
    // stepped count into the result. A battle cut short by its limit goes on at the next call.
    BattleResult Play(float limitSeconds);

    // Frames stepped by this player so far (also outside Play).
    int64_t frames() const { return frames_; }
    void Step(int frames = 1);
    void StepSeconds(float seconds);

    // Bus handlers.
    void OnEnd(int maxSoul, int soul);
    void OnComplete(int stars, int gold, int crystals);

private:
    struct Spot {
        engine::Ref<game::DropArea> area;
        std::string path;
    };

    void Think(BattleResult& r);
    bool Build(const Spot& spot, int card, BattleResult& r);
    bool TapTowerButton(game::TowerBase& tower, const char* button, BattleResult& r);
    // What a player does when an open panel covers what they want to tap at `at`: taps beside
    // everything to close it, and waits out its fade.
    void ClearTheWay(engine::Vector2 at, const engine::GameObject& target);
    std::vector<engine::Vector3> Route() const;
    int Coverage(const engine::Vector3& at, float range) const;
    game::TowerBase* TowerOn(const game::DropArea* area) const;
    std::vector<game::TowerBase*> Towers() const;
    int EnemiesAlive() const;

    engine::Engine& eng_;
    engine::UITestDriver driver_;
    float dt_;
    bool fast_;
    int64_t frames_ = 0;
    bool ended_ = false, completed_ = false;
    int endMax_ = 0, endSoul_ = 0, stars_ = 0, gold_ = 0, crystals_ = 0;

    // The battle under way; none between battles.
    engine::Ref<game::TowerCreator> builder_;
    std::vector<Spot> spots_;
    std::vector<engine::Vector3> route_;
    float routeCheckAt_ = 0;
    std::vector<int> builtPerCard_;
    std::vector<int> unreachableCards_;
    // Spots with no point on the screen (a bridge's pseudo-area under the road): a player cannot tap them.
    std::vector<const game::DropArea*> unreachableSpots_;
    // Every tower seen: when it was first seen, when it last covered the route, and whether it was sold.
    struct Kept {
        engine::Ref<game::TowerBase> tower;
        float builtAt = 0, usefulAt = 0;
        bool sold = false;
    };
    std::vector<Kept> towers_;
    float routeChangedAt_ = -1;
};

} // namespace autoplay
