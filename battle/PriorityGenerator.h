#pragma once
// Hands out navigation-avoidance priorities by object kind, counting down
// within each kind's band, so that big units push small ones aside.
#include <map>
#include <vector>

#include "battle/BattleEnums.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class PriorityGenerator : public engine::Component {
public:
    struct Mix_max_last {
        int min = 0;
        int last = 0; // handed out next
        int max = 0;
    };

    static engine::Ref<PriorityGenerator> link;

    std::map<ObjectType, Mix_max_last> GeneratePriority;
    // Minimum agent radius to band, tried largest threshold first.
    std::vector<std::pair<float, Mix_max_last>> GeneratePriorityForinfantry;

    int GetLastPriority(ObjectType type, float radius);

    void Awake() override;
    template <class V> void Fields(V&) {}
};

} // namespace game
