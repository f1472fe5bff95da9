/*
 * Keeps one descending counter per object kind, with separate counters for infantry by radius, and
 * wraps each back to its maximum.
 */
#include "battle/PriorityGenerator.h"

namespace game {

engine::Ref<PriorityGenerator> PriorityGenerator::link;

void PriorityGenerator::Awake() {
    link = this;
    GeneratePriority = {
        {ObjectType::BARRACK, {2, 2, 9}},    {ObjectType::CASTLE, {0, 1, 1}}, {ObjectType::TOWER, {2, 2, 9}},
        {ObjectType::INFANTRY, {51, 79, 79}}, {ObjectType::PANZER, {10, 50, 50}}, {ObjectType::NONE, {80, 99, 99}},
    };
    GeneratePriorityForinfantry = {{21.0f, {51, 61, 61}}, {16.0f, {62, 69, 69}}, {0.0f, {70, 79, 79}}};
}

int PriorityGenerator::GetLastPriority(ObjectType type, float radius) {
    auto it = GeneratePriority.find(type);
    // Needs Awake to have run: the NONE entry is the fallback for unlisted kinds.
    if (it == GeneratePriority.end()) it = GeneratePriority.find(ObjectType::NONE);
    Mix_max_last* band = &it->second;
    if (type == ObjectType::INFANTRY) {
        for (auto& [threshold, b] : GeneratePriorityForinfantry) {
            if (radius >= threshold) {
                band = &b;
                break;
            }
        }
    }
    const int result = band->last;
    // Infantry of radius 18 uses the 16 band and gets 69, 68 and so on to 62, then 69 again.
    band->last = band->last - 1 < band->min ? band->max : band->last - 1;
    return result;
}

} // namespace game
