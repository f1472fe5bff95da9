#pragma once
// The souls at the core: soul objects circling it in rings, and the number over it.
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/TextMesh.h"
#include "level/SoulAI.h"

namespace game {

class CoreView : public engine::Component {
public:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<SoulAI> soul;
    int maxSoulsToShow = 40;
    std::vector<engine::Ref<SoulAI>> souls;
    float currentAlpha = 0;
    float Speed = 0;
    std::vector<float> Radius;
    std::vector<float> Height;
    std::vector<int> LevelCountMax;
    float AlphaChangePerLevel = 0;

    int SoulCount() const { return _soulCount; }
    // Keeps min(value, maxSoulsToShow) soul objects at the core.
    void SetSoulCount(int value);
    void UpdateSoul(int soul);
    // The first soul object at the core, taken out of the rings; a new one when none is left.
    SoulAI* GetFreeSoul();

    void Update() override;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("soul", soul);
        v("currentAlpha", currentAlpha);
        v("Speed", Speed);
        v("Radius", Radius);
        v("Height", Height);
        v("LevelCountMax", LevelCountMax);
        v("AlphaChangePerLevel", AlphaChangePerLevel);
    }

private:
    SoulAI* MakeSoul(int index);

    int _soulCount = 0;
};

} // namespace game
