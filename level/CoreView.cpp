/*
 * Keeps a list of soul objects in step with the count, up to a cap, and places them each frame on
 * level circles around the core. Slots are filled ring by ring in list order, so when GetFreeSoul
 * takes the front object the others move up one slot, and Update no longer moves the one taken.
 */
#include "level/CoreView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/util/Math.h"

namespace game {

void CoreView::UpdateSoul(int count) {
    if (text) text->text = std::to_string(count);
    SetSoulCount(count);
}

void CoreView::SetSoulCount(int value) {
    _soulCount = value;
    // Souls destroyed elsewhere leave empty references; dropping them first makes the size
    // compared with k a count of live objects.
    std::erase_if(souls, [](const engine::Ref<SoulAI>& s) { return !s; });
    const int k = std::min(value, maxSoulsToShow);
    if (k < static_cast<int>(souls.size())) {
        for (size_t i = static_cast<size_t>(std::max(k, 0)); i < souls.size(); ++i) engine::Destroy(souls[i]->gameObject());
        souls.resize(static_cast<size_t>(std::max(k, 0)));
    }
    while (static_cast<int>(souls.size()) < k) {
        SoulAI* made = MakeSoul(static_cast<int>(souls.size()));
        if (!made) break;
        souls.emplace_back(made);
    }
}

SoulAI* CoreView::MakeSoul(int index) {
    if (!soul) return nullptr;
    SoulAI* made = engine::Instantiate(*soul.get(), transform());
    if (!made) return nullptr;
    made->gameObject()->SetActive(true);
    made->gameObject()->name = std::to_string(index) + "_soul";
    return made;
}

SoulAI* CoreView::GetFreeSoul() {
    std::erase_if(souls, [](const engine::Ref<SoulAI>& s) { return !s; });
    if (souls.empty()) return MakeSoul(0);
    SoulAI* first = souls.front().get();
    souls.erase(souls.begin());
    return first;
}

void CoreView::Update() {
    currentAlpha += Speed * engine::Time::deltaTime();
    int remaining = _soulCount;
    size_t placed = 0;
    const engine::Vector3 core = transform()->position();
    for (size_t i = 0; i < Height.size(); ++i) {
        const int cap = i < LevelCountMax.size() ? LevelCountMax[i] : 0;
        const int a = std::min(cap, remaining);
        if (a <= 0) break;
        // Spacing is in whole degrees: 8 souls stand 45 apart, while 7 stand 51 apart with 54 left
        // before the first.
        const int step = 360 / a;
        const float r = i < Radius.size() ? Radius[i] : 0.0f;
        for (int j = 0; j < a; ++j) {
            const size_t n = placed + static_cast<size_t>(j);
            // The count is not capped as the list is, so with 50 souls and 40 objects the later
            // slots have nothing to place.
            if (n >= souls.size() || !souls[n]) continue;
            const float alpha = (static_cast<float>(step * j) + currentAlpha + AlphaChangePerLevel * static_cast<float>(i)) *
                                engine::Mathf::Deg2Rad;
            souls[n]->transform()->SetPosition(core + engine::Vector3{r * std::cos(alpha), Height[i], -r * std::sin(alpha)});
        }
        // With capacities 10 and 20 and 15 souls, ring 0 takes slots 0 to 9 and ring 1 slots 10 to
        // 14.
        placed += static_cast<size_t>(a);
        remaining -= a;
    }
}

} // namespace game
