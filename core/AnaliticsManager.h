#pragma once
// Gathers the lifetime counters into one line of text when its first frame
// starts; no client takes the text yet.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class StatisticsManager;

class AnaliticsManager : public engine::Component {
public:
    engine::Ref<StatisticsManager> statistics;

    // key:value ; for each counter, the player id and the build count of each basis.
    static std::string CollectStatistics();

    void StartChallenge() {}
    void StartHardLevel() {}

    void Awake() override;
    void Start() override;
};

} // namespace game
