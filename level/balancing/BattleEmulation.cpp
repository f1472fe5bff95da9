/*
 * Steps a wave along a one-dimensional route past towers with known range stretches and searches
 * for the health factor at which less than one percent of the wave survives. InitLevel or the
 * constructor supplies the route data, InitWave builds the queue of units, and RunEmulation
 * replays the wave through DoIteration, bisecting the factor between passes. Route positions are
 * distances, seconds times the wave's speed. InitWave must run before each RunEmulation, since a
 * run uses up the units' health and moves them.
 */
#include "level/balancing/BattleEmulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/UnitStats.h"
#include "engine/util/Log.h"

namespace game {

namespace {

constexpr float kLowest = std::numeric_limits<float>::lowest();
constexpr float kHighest = std::numeric_limits<float>::max();

} // namespace

const char* BattleEmulation::StatusName(SearchStatus status) {
    switch (status) {
    case SearchStatus::Converged: return "converged";
    case SearchStatus::KilledAtEveryFactor: return "killed-at-every-factor";
    case SearchStatus::NeverBelowOnePercent: return "never-below-1%";
    case SearchStatus::NotConverged: return "not-converged";
    case SearchStatus::NoUnits: return "no-units";
    }
    return "?";
}

// Reads the list as enter and leave pairs: 2, 5, 9, 10 gives 3 + 1 = 4. A last entry without a
// partner is ignored.
float BattleEmulation::PairsLength(const std::vector<float>& times) {
    float sum = 0;
    for (size_t i = 0; i + 1 < times.size(); i += 2) sum += times[i + 1] - times[i];
    return sum;
}

float BattleEmulation::TowerEmulator::TimeInside() {
    _timeInside = PairsLength(Range);
    return _timeInside;
}

engine::Vector2 BattleEmulation::UnitEmulator::RealPos() const {
    return emulator ? emulator->GetMapedPosition(universalTimePos) : engine::Vector2(kLowest, kHighest);
}

void BattleEmulation::CopyFrom(const BattleEmulation& other) {
    MapedPositions_ = other.MapedPositions_;
    AllTimes_ = other.AllTimes_;
    towers.clear();
    for (const auto& t : other.towers) {
        towers.push_back(t.Clone());
        // The clone's back pointer is moved to this emulation. Units and wave are not copied, so
        // InitWave has to be called on the copy before it can run.
        towers.back().emulator = this;
    }
    AoeEffectivnessCoefficeint = other.AoeEffectivnessCoefficeint;
    EndTime_ = other.EndTime_;
}

BattleEmulation::BattleEmulation(const BattleEmulation& emulator) { CopyFrom(emulator); }

BattleEmulation::BattleEmulation(const BattleEmulation& emulator, const RangeTimes& allTimes, float endTime,
                                 const MapPositions& mapedPositions) {
    CopyFrom(emulator);
    AllTimes_ = allTimes;
    for (auto& t : towers) {
        // Each tower's stretches are looked up again by its position index and name; without a
        // match Range stays empty and the tower never hits a unit.
        t.Range.clear();
        if (t.Position >= 0 && t.Position < static_cast<int>(AllTimes_.size())) {
            auto it = AllTimes_[t.Position].find(t.towerLevelingStats.name);
            if (it != AllTimes_[t.Position].end()) t.Range = it->second;
        }
    }
    EndTime_ = endTime;
    MapedPositions_ = mapedPositions;
    std::stable_sort(MapedPositions_.begin(), MapedPositions_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void BattleEmulation::InitLevel(const RangeTimes& allTimes, float endTime, const MapPositions& mapedPositions) {
    AllTimes_ = allTimes;
    EndTime_ = endTime;
    MapedPositions_ = mapedPositions;
    std::stable_sort(MapedPositions_.begin(), MapedPositions_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool BattleEmulation::InitWave(const SpawnManager::SpawnWaveItem* first, const SpawnManager::SpawnWaveItem* next) {
    // Kept as raw pointers and read again between passes of RunEmulation, so both items must
    // outlive the run.
    waveItem = first;
    waveItem2 = next;
    MyUnits_.clear();
    OriginalHp_ = 0;
    waveSpeciality_ = WaveSpeciality::Default;
    if (!first || first->SpawnItems.empty() || !first->SpawnItems[0] ||
        first->SpawnCount.size() < first->SpawnItems.size() || !(first->SpawnItems[0]->MoveSpeed > 0)) {
        engine::Log::Error("BattleEmulation: the wave has no kinds, fewer counts than kinds, or a first kind "
                           "without a positive MoveSpeed");
        // A speed of 0 makes RunEmulation refuse to run after a failed set-up.
        Speed_ = 0;
        return false;
    }
    const auto& items = first->SpawnItems;
    Speed_ = items[0]->MoveSpeed;
    // The spawn interval becomes a distance: speed 2 and 0.5 seconds put units 1 apart, and ten of
    // them give a WaveLength_ of 10. All kinds walk at the first kind's speed.
    TimeBetweenUnits_ = Speed_ * first->TimeBetweenSpawnUnit;
    long long n = 0;
    for (size_t k = 0; k < items.size(); ++k) n += std::max(0, first->SpawnCount[k]);
    WaveLength_ = TimeBetweenUnits_ * static_cast<float>(n);
    TimeToKillWave_ = first->TimeToKillWave + first->TimeBetweenSpawnUnit * static_cast<float>(n) +
                      (next ? next->TimeBeforeTheWave : 0.0f);

    // Interleaved in proportion to the counts; the test is exact in integers
    // (share(k) * i - count(k) >= 1 scaled by n), so no kind ends a unit short.
    std::vector<long long> count(items.size(), 0);
    float p = 0;
    for (long long i = 1; i <= n; ++i) {
        for (size_t k = 0; k < items.size(); ++k) {
            const long long want = std::max(0, first->SpawnCount[k]);
            // A kind emits a unit once its share is a whole unit ahead of its count. Counts 4 and
            // 2 (n = 6) come out as A A B A A B: at i = 2 A has 4 * 2 = 8 >= 6 and B only 4, and
            // at i = 3 B reaches 6.
            if (want * i - count[k] * n < n) continue;
            ++count[k];
            const UnitStats* kind = items[k];
            UnitEmulator u;
            // Shield counts 1.2 times: 100 health and 50 shield make 160.
            u.HP = kind ? kind->MaxHp + 1.2f * kind->MaxShield : 0;
            u.universalTimePos = p;
            u.emulator = this;
            OriginalHp_ += u.HP;
            MyUnits_.push_back(u);
            p -= TimeBetweenUnits_;
        }
    }

    // The last kind with a speciality decides for the whole wave.
    for (const UnitStats* kind : items) {
        if (!kind) continue;
        switch (kind->model) {
        case ModelEnum::LaserResist: waveSpeciality_ = WaveSpeciality::LaserResist; break;
        case ModelEnum::RocketDisabler: waveSpeciality_ = WaveSpeciality::RocketDisabler; break;
        case ModelEnum::TowerOnKillDisabler: waveSpeciality_ = WaveSpeciality::OnKill; break;
        case ModelEnum::Paladin: waveSpeciality_ = WaveSpeciality::Paladin; break;
        default: break;
        }
    }
    return true;
}

float BattleEmulation::DamageFactor(WaveSpeciality kind, const std::string& n) {
    switch (kind) {
    case WaveSpeciality::LaserResist: return (n == "Laser" || n == "LaserPremium") ? 0.5f : 1.0f;
    case WaveSpeciality::RocketDisabler: return (n == "Rocket" || n == "RocketPremium") ? 0.5f : 1.0f;
    case WaveSpeciality::Paladin: return (n == "Rocket" || n == "Mortar" || n == "RocketPremium") ? 0.75f : 1.0f;
    case WaveSpeciality::OnKill: return 0.85f;
    case WaveSpeciality::Default: return 1.0f;
    }
    return 1.0f;
}

bool BattleEmulation::IsFarAway(engine::Vector2 p) { return p.x == kLowest && p.y == kHighest; }

engine::Vector2 BattleEmulation::GetMapedPosition(float t) const {
    const engine::Vector2 far(kLowest, kHighest);
    if (t < 0 || MapedPositions_.empty()) return far;
    // The first key not below t - PositionError; the nearest key within the tolerance wins.
    auto it = std::lower_bound(MapedPositions_.begin(), MapedPositions_.end(), t - PositionError,
                               [](const auto& e, float v) { return e.first <= v; });
    auto best = MapedPositions_.end();
    for (auto j = it; j != MapedPositions_.end() && j->first < t + PositionError; ++j)
        if (best == MapedPositions_.end() || std::fabs(j->first - t) < std::fabs(best->first - t)) best = j;
    if (best != MapedPositions_.end()) return best->second;
    // No key within tolerance: the next key above is taken, even if the one below is nearer. With
    // keys 10 and 20 and a tolerance under 4, t = 14 gives the point of 20; beyond the last key
    // the result is the far marker.
    auto above = std::upper_bound(MapedPositions_.begin(), MapedPositions_.end(), t,
                                  [](float v, const auto& e) { return v < e.first; });
    return above != MapedPositions_.end() ? above->second : far;
}

namespace {

bool InRange(const std::vector<float>& range, float pos) {
    for (size_t i = 0; i + 1 < range.size(); i += 2)
        if (pos > range[i] && pos < range[i + 1]) return true;
    return false;
}

} // namespace

void BattleEmulation::DoIteration(float time, float speed) {
    for (auto& u : MyUnits_) u.universalTimePos += time * speed;
    for (auto& tower : towers) {
        // Damage this tower can deal in the step, spent from the head of the queue backwards. With
        // DPS 100, a step of 0.1 and a factor of 1 it is 10: a first unit with 4 health takes 4
        // and the next one in range up to 6.
        float budget = tower.DPS * time * DamageFactor(waveSpeciality_, tower.towerLevelingStats.name);
        for (size_t i = 0; i < MyUnits_.size(); ++i) {
            UnitEmulator& unit = MyUnits_[i];
            if (unit.HP > 0 && InRange(tower.Range, unit.universalTimePos)) {
                const float h = std::min(budget, unit.HP);
                tower.DamageDone += h;
                if (tower.AOE > 0) {
                    const engine::Vector2 at = unit.RealPos();
                    // A unit off the recorded map is never within anyone's splash.
                    if (!IsFarAway(at)) {
                        for (size_t j = 0; j < MyUnits_.size(); ++j) {
                            if (j == i || MyUnits_[j].HP <= 0) continue;
                            const engine::Vector2 other = MyUnits_[j].RealPos();
                            if (IsFarAway(other)) continue;
                            const float dx = other.x - at.x, dy = other.y - at.y;
                            // Splash repeats the full hit on each neighbour, in the tower's range
                            // or not, without using up budget or adding to DamageDone. It can push
                            // health below zero, which is why living units are picked out by HP >
                            // 0.
                            if (std::sqrt(dx * dx + dy * dy) < tower.AOE) MyUnits_[j].HP -= h;
                        }
                    }
                }
                unit.HP -= h;
                budget -= h;
            }
            if (budget <= 0.01f) break;
        }
    }
}

float BattleEmulation::LivingHp() const {
    float sum = 0;
    for (const auto& u : MyUnits_)
        if (u.HP > 0) sum += u.HP;
    return sum;
}

bool BattleEmulation::AnyAlive() const {
    for (const auto& u : MyUnits_)
        if (u.HP > 0) return true;
    return false;
}

BattleEmulation::EmulationResult BattleEmulation::RunEmulation(float precision) {
    EmulationResult result;
    if (!(precision > 0) || !(Speed_ > 0)) {
        engine::Log::Error("BattleEmulation: RunEmulation needs a positive step and a wave set up by InitWave");
        result.difficulty = MaxDifficulty;
        result.status = SearchStatus::NoUnits;
        return result;
    }
    float a = 1, lower = 0, upper = MaxDifficulty;
    bool anyKilled = false, anyLeft = false;
    for (int passes = 0;; ++passes) {
        const float start = LivingHp();
        float t = 0, due = 0;
        // Long enough for the last unit, which starts up to WaveLength_ behind, to reach EndTime_.
        const float routeTime = (EndTime_ + WaveLength_) / Speed_;
        while (t < routeTime) {
            // Health still alive when the next wave is due, taken once; 0 doubles as the mark for
            // not yet taken.
            if (due == 0 && t > TimeToKillWave_ && waveItem2) due = LivingHp();
            t += precision;
            DoIteration(precision, Speed_);
            if (!AnyAlive()) break;
        }
        const float left = LivingHp();
        result.passes = passes + 1;
        // A full kill is no result, because the factor might be far too low; only a small
        // remainder pins it down.
        if (left > 0 && left < 0.01f * start) {
            const float r1 = OriginalHp_ / (start - left);
            result.status = SearchStatus::Converged;
            if (due > left) {
                const float r2 = OriginalHp_ / (start - due);
                engine::Log::Error("1: ", r1, "  2: ", r2);
                // Mean of the ratios at the deadline and at the end. With 1000 original and
                // starting health, 200 alive when due and 5 at the end, that is (1.25 + 1.005) /
                // 2, about 1.13.
                result.difficulty = 0.5f * OriginalHp_ * (1 / (start - due) + 1 / (start - left));
            } else {
                result.difficulty = r1;
            }
            return result;
        }
        InitWave(waveItem, waveItem2);
        float next;
        if (left > 0) {
            anyLeft = true;
            // Survivors mean the factor was too high: from 1 the search goes to 0.5, and if that
            // kills everything, to (0.5 + 1) / 2 = 0.75.
            next = (a + lower) / 2;
            upper = a;
        } else {
            anyKilled = true;
            next = (a + upper) / 2;
            lower = a;
        }
        for (auto& u : MyUnits_) u.HP *= next;
        if (passes + 1 >= MaxPasses) {
            result.difficulty = MaxDifficulty;
            // An empty wave ends each pass with no health left and sets anyKilled, so it has to be
            // tested first.
            if (MyUnits_.empty()) result.status = SearchStatus::NoUnits;
            else if (anyKilled && anyLeft) result.status = SearchStatus::NotConverged;
            else if (anyKilled) result.status = SearchStatus::KilledAtEveryFactor;
            else result.status = SearchStatus::NeverBelowOnePercent;
            return result;
        }
        a = next;
    }
}

void BattleEmulation::DebugPositions() {
    // Not a pure read: it moves the units on by 15 seconds and lets the towers fire.
    DoIteration(15, Speed_);
    for (const auto& u : MyUnits_) {
        const engine::Vector2 p = u.RealPos();
        engine::Log::Error("Timepos: ", u.universalTimePos, " RealPos: (", p.x, ", ", p.y, ")");
    }
}

} // namespace game
