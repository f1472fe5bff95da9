/*
 * Keeps a level's recordings in two shapes: flat lists that are saved, and maps by basis name,
 * path position or start wave that callers work with. The getters return a copy, built from the
 * lists when first needed and then cached. A cached value wins over the lists, so later changes
 * have to go through the setters. Where a per-wave form is missing, its getter builds it from the
 * single-route form as start wave 1 and stores that too.
 */
#include "level/balancing/WaveDiffcultyAppriser.h"

#include <set>

#include "engine/util/Log.h"

namespace game {

namespace {

using Data = WaveDiffcultyAppriser::LevelDiffcultyData;

// A spot without times still gets an entry, since the place in the list is the spot's number.
std::vector<WaveDiffcultyAppriser::HelperClass2> StoreTimes(const WaveDiffcultyAppriser::RangeTimes& times) {
    std::vector<WaveDiffcultyAppriser::HelperClass2> out;
    for (const auto& spot : times) {
        WaveDiffcultyAppriser::HelperClass2 h;
        for (const auto& [name, list] : spot) h.mList.push_back({name, list});
        out.push_back(std::move(h));
    }
    return out;
}

WaveDiffcultyAppriser::RangeTimes ReadTimes(const std::vector<WaveDiffcultyAppriser::HelperClass2>& stored) {
    WaveDiffcultyAppriser::RangeTimes out;
    for (const auto& h : stored) {
        WaveDiffcultyAppriser::SpotTimes spot;
        // emplace keeps the first entry of a name and drops later ones; Validate reports such
        // repeats.
        for (const auto& e : h.mList) spot.emplace(e.name, e.times);
        out.push_back(std::move(spot));
    }
    return out;
}

std::vector<WaveDiffcultyAppriser::HelperClass3> StorePositions(const WaveDiffcultyAppriser::Positions& p) {
    std::vector<WaveDiffcultyAppriser::HelperClass3> out;
    for (const auto& [t, point] : p) out.push_back({t, point});
    return out;
}

WaveDiffcultyAppriser::Positions ReadPositions(const std::vector<WaveDiffcultyAppriser::HelperClass3>& stored) {
    WaveDiffcultyAppriser::Positions out;
    for (const auto& h : stored) out.emplace(h.time, h.position);
    return out;
}

void CheckTimes(const std::vector<WaveDiffcultyAppriser::HelperClass2>& stored, const std::string& where,
                std::vector<std::string>& problems) {
    for (size_t s = 0; s < stored.size(); ++s) {
        std::set<std::string> names;
        for (const auto& e : stored[s].mList)
            if (!names.insert(e.name).second)
                problems.push_back(where + " spot " + std::to_string(s) + ": basis \"" + e.name + "\" twice");
    }
}

void CheckPositions(const std::vector<WaveDiffcultyAppriser::HelperClass3>& stored, const std::string& where,
                    std::vector<std::string>& problems) {
    // Floats are compared exactly here, as in the map that ReadPositions fills, so the entries
    // reported are the ones it would drop.
    std::set<float> keys;
    for (const auto& h : stored)
        if (!keys.insert(h.time).second)
            problems.push_back(where + ": path position " + engine::Log::Join(h.time) + " twice");
}

} // namespace

std::optional<WaveDiffcultyAppriser::RangeTimes> Data::AllTimes() {
    if (_allTimes) return _allTimes;
    if (!serializableTimes.empty()) _allTimes = ReadTimes(serializableTimes);
    return _allTimes;
}

void Data::SetAllTimes(const std::optional<RangeTimes>& value) {
    // An absent value leaves the list alone, so AllTimes goes on returning what was stored before.
    if (value) serializableTimes = StoreTimes(*value);
    // The next read rebuilds from the stored form.
    _allTimes.reset();
}

std::optional<WaveDiffcultyAppriser::Positions> Data::MapedPositions() {
    if (_mapedPositions) return _mapedPositions;
    if (!_serializedPositions.empty()) _mapedPositions = ReadPositions(_serializedPositions);
    return _mapedPositions;
}

void Data::SetMapedPositions(const std::optional<Positions>& value) {
    // Here an absent value also empties the list; otherwise the next read would bring the old
    // positions back.
    if (value) _serializedPositions = StorePositions(*value);
    else _serializedPositions.clear();
    _mapedPositions = value;
}

std::optional<std::map<int, WaveDiffcultyAppriser::RangeTimes>> Data::TimesArray() {
    if (_timesArray) {
        engine::Log::Error("_TimesArray is not null");
        return _timesArray;
    }
    if (!newSerializableTimes.empty()) {
        engine::Log::Error("try to init through deserialization !1");
        std::map<int, RangeTimes> m;
        for (const auto& c : newSerializableTimes) m.emplace(c.startWave, ReadTimes(c.serializableTimes));
        _timesArray = std::move(m);
        return _timesArray;
    }
    auto all = AllTimes();
    if (all && !all->empty()) {
        engine::Log::Error("hello");
        // Reading changes the saved data here: the single route goes into newSerializableTimes
        // under wave 1, and SetTimesArray also fills the cache returned below.
        SetTimesArray(std::map<int, RangeTimes>{{1, *all}});
        return _timesArray;
    }
    engine::Log::Error("oops for level: ", Level);
    return std::nullopt;
}

void Data::SetTimesArray(const std::optional<std::map<int, RangeTimes>>& value) {
    // An empty or absent map keeps the stored lists. The cache differs: an empty map is then
    // returned as it is, while an absent one makes the next read rebuild from the lists.
    if (value && !value->empty()) {
        newSerializableTimes.clear();
        for (const auto& [wave, times] : *value) {
            newSerializableTimes.push_back({wave, StoreTimes(times)});
            engine::Log::Error("setting some shit and some more");
        }
    }
    _timesArray = value;
}

std::optional<std::map<int, WaveDiffcultyAppriser::Positions>> Data::PositionsArray() {
    if (_positionsArray) return _positionsArray;
    if (!newSerializedPositions.empty()) {
        engine::Log::Error("try to init through deserialization !1");
        std::map<int, Positions> m;
        for (const auto& c : newSerializedPositions) m.emplace(c.startWave, ReadPositions(c._serializedPositions));
        _positionsArray = std::move(m);
        return _positionsArray;
    }
    // The same conversion as for the times: the single route becomes start wave 1, both in the
    // list and in the cache.
    auto single = MapedPositions();
    if (single && !single->empty()) {
        engine::Log::Error("hello");
        SetPositionsArray(std::map<int, Positions>{{1, *single}});
        return _positionsArray;
    }
    engine::Log::Error("No  positions");
    return std::nullopt;
}

void Data::SetPositionsArray(const std::optional<std::map<int, Positions>>& value) {
    // An absent value leaves the stored form as it was.
    if (value) {
        // Unlike SetTimesArray, this clears the list for an empty map as well.
        newSerializedPositions.clear();
        for (const auto& [wave, p] : *value) newSerializedPositions.push_back({wave, StorePositions(p)});
    }
    _positionsArray = value;
}

std::optional<std::map<int, float>> Data::EndTimes() {
    if (_endTimes) return _endTimes;
    if (!newSerializedEndTimes.empty()) {
        std::map<int, float> m;
        for (const auto& c : newSerializedEndTimes) m.emplace(c.startWave, c.EndTime);
        _endTimes = std::move(m);
        return _endTimes;
    }
    // An EndTime of 0 counts as not recorded; 42 would become {1: 42} and be stored in
    // newSerializedEndTimes.
    if (EndTime != 0) {
        engine::Log::Error("setting _endTimes as in EndTime");
        SetEndTimes(std::map<int, float>{{1, EndTime}});
        return _endTimes;
    }
    return std::nullopt;
}

void Data::SetEndTimes(const std::optional<std::map<int, float>>& value) {
    if (value && !value->empty()) {
        newSerializedEndTimes.clear();
        for (const auto& [wave, t] : *value) newSerializedEndTimes.push_back({wave, t});
    }
    _endTimes = value;
}

void Data::Calculate() {
    WaveHPS.assign(WaveHp.size(), 0);
    // The shorter list ends the loop: a WaveHp of 100 over 20 s gives 5, and a wave without a kill
    // time keeps the 0 set above.
    for (size_t i = 0; i < WaveHp.size() && i < WaveKillTime.size(); ++i) WaveHPS[i] = WaveHp[i] / WaveKillTime[i];
    // Figures already there survive as long as their number matches the waves.
    if (WaveDiffculty.size() != WaveHp.size()) WaveDiffculty.assign(WaveHp.size(), 0);
}

std::vector<std::string> Data::Validate() const {
    std::vector<std::string> problems;
    CheckTimes(serializableTimes, "serializableTimes", problems);
    // One set serves the three per-wave lists and is emptied between them, because a start wave
    // may appear once in each.
    std::set<int> waves;
    for (const auto& c : newSerializableTimes) {
        if (!waves.insert(c.startWave).second)
            problems.push_back("newSerializableTimes: start wave " + std::to_string(c.startWave) + " twice");
        CheckTimes(c.serializableTimes, "newSerializableTimes[wave " + std::to_string(c.startWave) + "]", problems);
    }
    CheckPositions(_serializedPositions, "_serializedPositions", problems);
    waves.clear();
    for (const auto& c : newSerializedPositions) {
        if (!waves.insert(c.startWave).second)
            problems.push_back("newSerializedPositions: start wave " + std::to_string(c.startWave) + " twice");
        CheckPositions(c._serializedPositions, "newSerializedPositions[wave " + std::to_string(c.startWave) + "]",
                       problems);
    }
    waves.clear();
    for (const auto& c : newSerializedEndTimes)
        if (!waves.insert(c.startWave).second)
            problems.push_back("newSerializedEndTimes: start wave " + std::to_string(c.startWave) + " twice");
    if (WaveKillTime.size() < WaveHp.size())
        problems.push_back("WaveKillTime has " + std::to_string(WaveKillTime.size()) + " entries, WaveHp " +
                           std::to_string(WaveHp.size()));
    return problems;
}

// Writes the single-route form only; the lists per start wave keep what they had, and their
// getters look there first.
void WaveDiffcultyAppriser::SetLevelInfo(int Level, const RangeTimes& allTimes, float endTime,
                                         const Positions& mapedPositions) {
    if (Level < 1 || Level > static_cast<int>(Data.size())) {
        engine::Log::Error("WaveDiffcultyAppriser: no entry for level ", Level);
        return;
    }
    // Inside this class Data is the member vector, which hides the file's alias of that name.
    auto& d = Data[Level - 1];
    d.SetAllTimes(allTimes);
    d.SetMapedPositions(mapedPositions);
    d.EndTime = endTime;
}

void WaveDiffcultyAppriser::SetLevelInfo(int level, const std::map<int, RangeTimes>& timesArray,
                                         const std::map<int, float>& endTimes,
                                         const std::map<int, Positions>& positionsArray) {
    if (level < 1 || level > static_cast<int>(Data.size())) {
        engine::Log::Error("WaveDiffcultyAppriser: no entry for level ", level);
        return;
    }
    auto& d = Data[level - 1];
    d.SetTimesArray(timesArray);
    d.SetPositionsArray(positionsArray);
    d.SetEndTimes(endTimes);
}

bool WaveDiffcultyAppriser::HasLevelTimes(int level) {
    if (level < 1 || level > static_cast<int>(Data.size())) return false;
    // AllTimes reads the single-route form alone and may fill its cache, so this method cannot be
    // const.
    auto times = Data[level - 1].AllTimes();
    return times && !times->empty();
}

// The label comes from the place in Data, not from the entry's own Level field: the entry at index
// 2 reports as level 3.
std::vector<std::string> WaveDiffcultyAppriser::Validate() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < Data.size(); ++i)
        for (const auto& p : Data[i].Validate()) problems.push_back("level " + std::to_string(i + 1) + ": " + p);
    return problems;
}

} // namespace game
