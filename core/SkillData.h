#pragma once
// Battle skills: one entry per skill level.
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "engine/content/Asset.h"

namespace game {

struct SkillItem {
    std::string Name;
    float Duration = 0;
    float Factor = 0;
    int Cost = 0; // gold price of the next level

    template <class V> void Fields(V& v) {
        v("Name", Name);
        v("Duration", Duration);
        v("Factor", Factor);
        v("Cost", Cost);
    }
};

class SkillData : public engine::Asset {
public:
    SkillType type = SkillType::DubleDame;
    std::vector<SkillItem> DataItems;
    int missionToOpen = 0;

    template <class V> void Fields(V& v) {
        Asset::Fields(v);
        v("type", type);
        v("DataItems", DataItems);
        v("missionToOpen", missionToOpen);
    }
};

} // namespace game
