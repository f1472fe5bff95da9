#include "tools/tdautoplay/BattlePlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/ModuleAttacker.h"
#include "battle/Movement.h"
#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "core/Basis.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIInput.h"
#include "level/DoubleDamage.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/GameSceneButtons.h"
#include "level/SpawnManager.h"
#include "level/TowerCreator.h"
#include "level/TowerManager.h"
#include "level/UnitPoolSpawner.h"
#include "modules/Prototype.h"

namespace autoplay {

namespace {
constexpr const char* kBuildPanel = "Battle/BattleScreen/BuildPanel";
constexpr const char* kTowerPanel = "Battle/BattleScreen/TowerPanel";
constexpr const char* kSkill = "Battle/BattleScreen/Hud/Skill/Icon";
constexpr const char* kSpeed = "Battle/BattleScreen/Hud/Speed";
// The walking units' areas.
constexpr int kGroundAreas = 7;
// Game seconds between looks at the enemies' route.
constexpr float kRouteEvery = 2.0f;
// A spot is worth building on while it covers this share of what the best tower covers.
constexpr float kWorthShare = 0.4f;
// Game seconds a tower may cover none of the route, after the route moved, before it is sold;
// longer than a switching route's period, so a route that comes back keeps its towers.
constexpr float kIdleBeforeSale = 30.0f;
// Enemies on the field that make the one use of the skill worth it.
constexpr int kSkillCrowd = 3;

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Two looks at the route differ when a sample moved by more than a metre.
bool Changed(const std::vector<engine::Vector3>& was, const std::vector<engine::Vector3>& is) {
    if (was.size() != is.size()) return true;
    for (size_t i = 0; i < was.size(); ++i)
        if (FlatDistance(was[i], is[i]) > 1.0f) return true;
    return false;
}

float RangeOf(const game::TowerBase& t) {
    if (game::ModuleAttacker* gun = t.Gun()) return gun->MaxRange();
    return t.baseRange;
}

float RangeOf(const game::Prototype& p) { return p.MyBasis ? p.MyBasis->BaseRange : 5.0f; }
// Each kind of failed tap once per battle.
void Note(BattleResult& r, const std::string& problem) {
    if (std::find(r.problems.begin(), r.problems.end(), problem) == r.problems.end()) r.problems.push_back(problem);
}
} // namespace

BattlePlayer::BattlePlayer(engine::Engine& eng, float frameSeconds, bool fast)
    : eng_(eng), driver_(eng), dt_(frameSeconds), fast_(fast) {
    game::Messenger<int, int>::AddListener(game::GameEvents::EndGameEvent, {this, &BattlePlayer::OnEnd});
    game::Messenger<int, int, int>::AddListener(game::GameEvents::LevelComplete, {this, &BattlePlayer::OnComplete});
}

BattlePlayer::~BattlePlayer() {
    game::Messenger<int, int>::RemoveListener(game::GameEvents::EndGameEvent, {this, &BattlePlayer::OnEnd});
    game::Messenger<int, int, int>::RemoveListener(game::GameEvents::LevelComplete, {this, &BattlePlayer::OnComplete});
}

void BattlePlayer::OnEnd(int maxSoul, int soul) {
    ended_ = true;
    endMax_ = maxSoul;
    endSoul_ = soul;
}

void BattlePlayer::OnComplete(int stars, int gold, int crystals) {
    completed_ = true;
    stars_ = stars;
    gold_ = gold;
    crystals_ = crystals;
}

void BattlePlayer::Step(int frames) {
    for (int i = 0; i < frames; ++i) eng_.Step(dt_);
    frames_ += frames;
}

void BattlePlayer::StepSeconds(float seconds) { Step(std::max(1, static_cast<int>(std::lround(seconds / dt_)))); }

BattleResult BattlePlayer::Play(float limitSeconds) {
    BattleResult r;
    r.scene = eng_.System<engine::SceneManager>().activeSceneName();
    const int64_t startFrames = frames_;
    const double start = eng_.time().frameTime;
    // A battle already under way (a Play cut short by its limit) goes on where it was.
    if (!builder_) {
        ended_ = completed_ = false;
        spots_.clear();
        towers_.clear();
        unreachableCards_.clear();
        unreachableSpots_.clear();
        route_.clear();
        routeCheckAt_ = 0;
        routeChangedAt_ = -1;
        engine::GameObject* builderObject = engine::GameObject::Find("Builder");
        builder_ = builderObject ? builderObject->GetComponent<game::TowerCreator>() : nullptr;
        if (engine::GameObject* areas = driver_.FindObject("DropAreas"))
            for (engine::Transform* child : areas->transform().children())
                // A mechanism's own area (a bridge's, a door's) has nothing to tap: it is not a spot.
                if (auto* a = child->gameObject()->GetComponent<game::DropArea>();
                    a && child->gameObject()->GetComponent<engine::Collider>())
                    spots_.push_back({a, child->gameObject()->HierarchyPath()});
        if (!builder_ || spots_.empty()) Note(r, "the scene has no builder or no spots");
        builtPerCard_.assign(builder_ ? builder_->prototypeList.size() : 0, 0);

        // The level starts on its first frame; its panels hide themselves during the next ones.
        StepSeconds(0.5f);
        if (fast_) {
            if (!driver_.Click(kSpeed)) Note(r, "no speed button");
            Step();
        }
    }
    float thinkAt = 0;
    while (!completed_) {
        const double now = eng_.time().frameTime - start;
        if (now >= limitSeconds) break;
        if (!ended_ && now >= thinkAt) {
            Think(r);
            thinkAt = static_cast<float>(eng_.time().frameTime - start) + 0.5f;
        }
        Step();
    }
    // Counted by the skill's own state: any tap that reached its button used it.
    if (engine::GameObject* s = driver_.FindObject("Battle/BattleScreen/Hud/Skill"))
        if (auto* skill = s->GetComponent<game::DoubleDamage>())
            r.skills = skill->state() == game::SkillState::Running || skill->state() == game::SkillState::Spent ? 1 : 0;
    r.finished = completed_;
    r.stars = stars_;
    r.gold = gold_;
    r.crystals = crystals_;
    r.maxSouls = endMax_;
    r.souls = endSoul_;
    if (engine::GameObject* w = engine::GameObject::Find("Waves"))
        if (auto* waves = w->GetComponent<game::SpawnManager>()) {
            r.waveCount = waves->WaveCount();
            r.wavesSent = std::min(waves->waveIndex, r.waveCount);
        }
    r.gameSeconds = eng_.time().frameTime - start;
    r.frames = frames_ - startFrames;
    if (completed_) {
        builder_ = nullptr;
        spots_.clear();
        towers_.clear();
    }
    return r;
}

std::vector<engine::Vector3> BattlePlayer::Route() const {
    std::vector<engine::Vector3> samples;
    game::UnitPoolSpawner* pool = game::UnitPoolSpawner::Link.get();
    engine::Transform* core = game::Movement::CorePosition.get();
    if (!pool || !core) return samples;
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(pool->transform()->position(), core->position(), kGroundAreas, path)) return samples;
    const auto& corners = path.corners();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const engine::Vector3 a = corners[i], b = corners[i + 1];
        const int n = std::max(1, static_cast<int>(FlatDistance(a, b)));
        for (int k = 0; k < n; ++k) samples.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
    }
    if (!corners.empty()) samples.push_back(corners.back());
    return samples;
}

int BattlePlayer::Coverage(const engine::Vector3& at, float range) const {
    int n = 0;
    for (const engine::Vector3& p : route_)
        if (FlatDistance(p, at) <= range) ++n;
    return n;
}

game::TowerBase* BattlePlayer::TowerOn(const game::DropArea* area) const {
    for (game::TowerBase* t : Towers())
        if (t->DropAreaPosition.get() == area) return t;
    return nullptr;
}

std::vector<game::TowerBase*> BattlePlayer::Towers() const {
    std::vector<game::TowerBase*> out;
    engine::GameObject* map = builder_ ? builder_->UnitsMap.get() : nullptr;
    if (!map) map = driver_.FindObject(game::TowerCreator::UnitsMapName);
    if (!map) return out;
    for (engine::Transform* child : map->transform().children()) {
        auto* t = child->gameObject()->GetComponent<game::TowerBase>();
        if (!t || !child->gameObject()->activeSelf()) continue;
        const auto known = std::find_if(towers_.begin(), towers_.end(), [t](const Kept& k) { return k.tower.get() == t; });
        if (known != towers_.end() && known->sold) continue;
        out.push_back(t);
    }
    return out;
}

int BattlePlayer::EnemiesAlive() const {
    int n = 0;
    eng_.world().ForEachObject(
        [&](engine::GameObject& go) {
            if (go.GetComponent<game::UnitBase>()) ++n;
        },
        false);
    return n;
}

bool BattlePlayer::Build(const Spot& spot, int card, BattleResult& r) {
    const std::string cardPath = std::string(kBuildPanel) + "/TowersPack/Card" + std::to_string(card);
    // A second tap on the selected spot would close the panel again.
    if (builder_->activDropArea.get() != spot.area.get()) {
        engine::Vector2 at;
        if (engine::GameObject* spotObject = driver_.FindObject(spot.path);
            spotObject && driver_.ScreenPointOf(*spotObject, at))
            ClearTheWay(at, *spotObject);
        if (!driver_.Click(spot.path)) {
            Note(r, "no tap on " + spot.path + "; not tried again this battle");
            unreachableSpots_.push_back(spot.area.get());
            return false;
        }
        Step();
        StepSeconds(0.4f);
    }
    if (!driver_.Click(cardPath)) {
        Note(r, "no tap on " + cardPath);
        return false;
    }
    Step();
    StepSeconds(0.4f);
    if (!TowerOn(spot.area.get())) {
        // Something else on the screen takes the card's taps: a player could not use it either.
        Note(r, "nothing built on " + spot.path + " with card " + std::to_string(card) +
                             ": its tap does not reach it; not tried again this battle");
        unreachableCards_.push_back(card);
        return false;
    }
    ++r.builds;
    return true;
}

void BattlePlayer::ClearTheWay(engine::Vector2 at, const engine::GameObject& target) {
    const engine::GameObject* hit = eng_.System<engine::UIInput>().Raycast(at);
    if (hit == &target || (hit && hit->transform().IsChildOf(&target.transform()))) return;
    engine::Vector2 nothing;
    if (!driver_.PointOnNothing(nothing)) return;
    driver_.ClickAt(nothing);
    Step();
    StepSeconds(0.4f); // the panel's fade, during which it still takes taps
}

bool BattlePlayer::TapTowerButton(game::TowerBase& tower, const char* button, BattleResult& r) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        Note(r, "no camera to tap a tower through");
        return false;
    }
    // Towers share their name: tap the tower's place on the screen.
    const engine::Vector3 sp = cam->WorldToScreenPoint(tower.transform()->position());
    ClearTheWay({sp.x, sp.y}, *tower.gameObject());
    driver_.ClickAt({sp.x, sp.y});
    Step();
    StepSeconds(0.4f);
    engine::GameObject* panel = driver_.FindObject(kTowerPanel);
    auto* manager = panel ? panel->GetComponent<game::TowerManager>() : nullptr;
    if (!manager || manager->saveTower.get() != &tower) {
        Note(r, std::string("the tap on a tower did not select it for ") + button);
        return false;
    }
    const std::string path = std::string(kTowerPanel) + "/" + button + "/Button";
    if (!driver_.Click(path)) {
        Note(r, "no tap on " + path);
        return false;
    }
    Step();
    StepSeconds(0.4f);
    return true;
}

void BattlePlayer::Think(BattleResult& r) {
    game::EnergyGenerator* bank = game::EnergyGenerator::Link.get();
    if (!builder_ || !bank) return;
    // The builder takes its prototypes during the level's start.
    if (builtPerCard_.size() < builder_->prototypeList.size()) builtPerCard_.resize(builder_->prototypeList.size(), 0);
    const float now = static_cast<float>(eng_.time().frameTime);

    // The skill, once enough enemies are on the field to make it count.
    if (engine::GameObject* s = driver_.FindObject("Battle/BattleScreen/Hud/Skill"))
        if (auto* skill = s->GetComponent<game::DoubleDamage>(); skill && skill->state() == game::SkillState::Ready &&
                                                                 EnemiesAlive() >= kSkillCrowd) {
            if (driver_.Click(kSkill)) Step();
        }

    // A changed route can leave towers with nothing to shoot at: once one has covered none of
    // the routes of the last while, it is sold.
    if (route_.empty() || now >= routeCheckAt_) {
        routeCheckAt_ = now + kRouteEvery;
        std::vector<engine::Vector3> route = Route();
        if (!route_.empty() && Changed(route_, route)) routeChangedAt_ = now;
        route_ = std::move(route);
        for (game::TowerBase* t : Towers()) {
            auto kept = std::find_if(towers_.begin(), towers_.end(), [t](const Kept& k) { return k.tower.get() == t; });
            if (kept == towers_.end()) {
                towers_.push_back({t, now, now, false});
                kept = towers_.end() - 1;
            }
            if (Coverage(t->transform()->position(), RangeOf(*t)) > 0) kept->usefulAt = now;
            const bool routeMoved = routeChangedAt_ > kept->builtAt;
            if (!routeMoved || !t->isSpawned || now - kept->usefulAt < kIdleBeforeSale) continue;
            const float before = bank->_energy;
            if (TapTowerButton(*t, "Sell", r) && bank->_energy > before) {
                ++r.sales;
                kept->sold = true;
            }
        }
    }

    // The best free spot for the card to build next: the kind built least so far, the dearer first.
    int card = -1;
    for (size_t i = 0; i < builder_->prototypeList.size(); ++i) {
        game::Prototype* p = builder_->prototypeList[i].get();
        if (!p || !p->MyBasis || !driver_.FindObject(std::string(kBuildPanel) + "/TowersPack/Card" + std::to_string(i)) ||
            std::find(unreachableCards_.begin(), unreachableCards_.end(), static_cast<int>(i)) != unreachableCards_.end())
            continue;
        if (card < 0 || builtPerCard_[i] < builtPerCard_[static_cast<size_t>(card)] ||
            (builtPerCard_[i] == builtPerCard_[static_cast<size_t>(card)] &&
             p->GetBaseCost() > builder_->prototypeList[static_cast<size_t>(card)]->GetBaseCost()))
            card = static_cast<int>(i);
    }
    // Early on any card will do: the cheapest one that is affordable.
    const std::vector<game::TowerBase*> towers = Towers();
    if (card >= 0 && towers.size() < 2 && bank->_energy < builder_->prototypeList[static_cast<size_t>(card)]->GetBaseCost()) {
        for (size_t i = 0; i < builder_->prototypeList.size(); ++i)
            if (game::Prototype* p = builder_->prototypeList[i].get();
                p && p->MyBasis && p->GetBaseCost() <= bank->_energy &&
                std::find(unreachableCards_.begin(), unreachableCards_.end(), static_cast<int>(i)) == unreachableCards_.end())
                if (card < 0 || p->GetBaseCost() < builder_->prototypeList[static_cast<size_t>(card)]->GetBaseCost() ||
                    builder_->prototypeList[static_cast<size_t>(card)]->GetBaseCost() > bank->_energy)
                    card = static_cast<int>(i);
    }
    int bestTower = 0;
    for (game::TowerBase* t : towers) bestTower = std::max(bestTower, Coverage(t->transform()->position(), RangeOf(*t)));
    const Spot* bestSpot = nullptr;
    int bestScore = 0;
    if (card >= 0) {
        const float range = RangeOf(*builder_->prototypeList[static_cast<size_t>(card)]);
        for (const Spot& s : spots_) {
            game::DropArea* a = s.area.get();
            if (!a || !a->Availiable() || !a->gameObject()->activeInHierarchy() || TowerOn(a)) continue;
            if (std::find(unreachableSpots_.begin(), unreachableSpots_.end(), a) != unreachableSpots_.end()) continue;
            const int score = Coverage(a->transform()->position(), range);
            if (score > bestScore) {
                bestScore = score;
                bestSpot = &s;
            }
        }
    }
    const bool worthBuilding = bestSpot && static_cast<float>(bestScore) >= kWorthShare * static_cast<float>(bestTower);
    if (worthBuilding) {
        game::Prototype* p = builder_->prototypeList[static_cast<size_t>(card)].get();
        if (p->GetBaseCost() <= bank->_energy) {
            if (Build(*bestSpot, card, r)) ++builtPerCard_[static_cast<size_t>(card)];
            return;
        }
        // Saving up for the tower, unless the towers are few and a level-up is all there is.
        if (towers.size() < 3) return;
    }

    // Level up the tower covering most of the route that the bank can pay for.
    game::TowerBase* up = nullptr;
    int upScore = -1;
    for (game::TowerBase* t : towers) {
        if (!t->isSpawned || t->IsMaxLevel() || t->LevelUpCost <= 0 || t->LevelUpCost > bank->_energy) continue;
        // Lower levels first among towers of equal use, so the field grows evenly.
        const int score = Coverage(t->transform()->position(), RangeOf(*t)) * 4 - t->MyLevel;
        if (score > upScore) {
            upScore = score;
            up = t;
        }
    }
    if (up) {
        const int level = up->MyLevel;
        engine::Ref<game::TowerBase> ref(up);
        if (TapTowerButton(*up, "Upgrade", r) && ref && ref->MyLevel == level + 1) ++r.levelUps;
    }
}

} // namespace autoplay
