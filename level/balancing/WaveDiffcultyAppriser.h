#pragma once
// Per-level balancing data: the recordings of a level's route that the battle
// emulation plays on, in a single-route form and per starting wave, and the
// per-wave figures the designers judge difficulty by. No part of the game
// reads it at run time; tdbalance fills and reads it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/util/Math.h"

namespace game {

class WaveDiffcultyAppriser : public engine::Asset {
public:
    using SpotTimes = std::map<std::string, std::vector<float>>;
    using RangeTimes = std::vector<SpotTimes>;
    using Positions = std::map<float, engine::Vector2>;

    struct HelperClass {
        std::string name;
        std::vector<float> times;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("times", times);
        }
    };
    struct HelperClass2 {
        std::vector<HelperClass> mList;
        template <class V> void Fields(V& v) { v("mList", mList); }
    };
    struct TimesContainer {
        int startWave = 0;
        std::vector<HelperClass2> serializableTimes;
        template <class V> void Fields(V& v) {
            v("startWave", startWave);
            v("serializableTimes", serializableTimes);
        }
    };
    struct HelperClass3 {
        float time = 0;
        engine::Vector2 position;
        template <class V> void Fields(V& v) {
            v("time", time);
            v("position", position);
        }
    };
    struct PositionsContainer {
        int startWave = 0;
        std::vector<HelperClass3> _serializedPositions;
        template <class V> void Fields(V& v) {
            v("startWave", startWave);
            v("_serializedPositions", _serializedPositions);
        }
    };
    struct EndTimesContainer {
        int startWave = 0;
        float EndTime = 0;
        template <class V> void Fields(V& v) {
            v("startWave", startWave);
            v("EndTime", EndTime);
        }
    };

    class LevelDiffcultyData {
    public:
        std::vector<HelperClass2> serializableTimes;
        std::vector<TimesContainer> newSerializableTimes;
        std::vector<HelperClass3> _serializedPositions;
        std::vector<PositionsContainer> newSerializedPositions;
        std::vector<EndTimesContainer> newSerializedEndTimes;
        std::vector<float> SpawnTime;
        float EndTime = 0;
        int Level = 0;
        float WalkLength = 0;
        std::vector<float> WaveSpeed;
        std::vector<float> WaveKillTime;
        std::vector<float> WaveHp;
        std::vector<float> WaveRelativeDensity;
        std::vector<float> WaveHPS;
        std::vector<float> WaveGold;
        std::vector<float> WaveDiffculty;

        // Range intervals per build spot; none when nothing is stored.
        std::optional<RangeTimes> AllTimes();
        void SetAllTimes(const std::optional<RangeTimes>& value);
        std::optional<Positions> MapedPositions();
        void SetMapedPositions(const std::optional<Positions>& value);
        std::optional<std::map<int, RangeTimes>> TimesArray();
        void SetTimesArray(const std::optional<std::map<int, RangeTimes>>& value);
        std::optional<std::map<int, Positions>> PositionsArray();
        void SetPositionsArray(const std::optional<std::map<int, Positions>>& value);
        std::optional<std::map<int, float>> EndTimes();
        void SetEndTimes(const std::optional<std::map<int, float>>& value);

        // WaveHPS = WaveHp / WaveKillTime; WaveDiffculty resized to the waves (zeros) when its length differs.
        void Calculate();
        // What would make a rebuild fail or Calculate read out of range, one line per offending entry.
        std::vector<std::string> Validate() const;

        template <class V> void Fields(V& v) {
            v("serializableTimes", serializableTimes);
            v("newSerializableTimes", newSerializableTimes);
            v("_serializedPositions", _serializedPositions);
            v("newSerializedPositions", newSerializedPositions);
            v("newSerializedEndTimes", newSerializedEndTimes);
            v("SpawnTime", SpawnTime);
            v("EndTime", EndTime);
            v("Level", Level);
            v("WalkLength", WalkLength);
            v("WaveSpeed", WaveSpeed);
            v("WaveKillTime", WaveKillTime);
            v("WaveHp", WaveHp);
            v("WaveRelativeDensity", WaveRelativeDensity);
            v("WaveHPS", WaveHPS);
            v("WaveGold", WaveGold);
            v("WaveDiffculty", WaveDiffculty);
        }

    private:
        std::optional<RangeTimes> _allTimes;
        std::optional<Positions> _mapedPositions;
        std::optional<std::map<int, RangeTimes>> _timesArray;
        std::optional<std::map<int, Positions>> _positionsArray;
        std::optional<std::map<int, float>> _endTimes;
    };

    std::vector<LevelDiffcultyData> Data; // level n at entry n - 1

    void SetLevelInfo(int Level, const RangeTimes& allTimes, float endTime, const Positions& mapedPositions);
    void SetLevelInfo(int level, const std::map<int, RangeTimes>& timesArray, const std::map<int, float>& endTimes,
                      const std::map<int, Positions>& positionsArray);
    bool HasLevelTimes(int level);
    // Every entry's problems, prefixed with its level.
    std::vector<std::string> Validate() const;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("Data", Data);
    }
};

// A holder for a single level's data.
class AppriserLevelData : public engine::Asset {
public:
    WaveDiffcultyAppriser::LevelDiffcultyData data;
    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("data", data);
    }
};

} // namespace game
