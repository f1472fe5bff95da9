#pragma once
// The energy read-out of the battle screen: the amount as an integer and, for
// every change, a short pop-up of the change that floats up and goes out. The
// pop-ups are a fixed ring of pooled labels; a new change reuses the oldest.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"

namespace game {

class EnergyGeneratorView : public engine::Component {
public:
    engine::Ref<engine::UILabel> label;
    // Template of the pop-ups; its world position is where they start.
    engine::Ref<engine::UILabel> labelPref;
    int countSpawnLabelsMax = 5;
    std::vector<engine::Ref<engine::UILabel>> animateLabels;
    std::vector<engine::Tween> tweeners;
    int lastActivIndex = 0;
    engine::Vector3 startPosition;

    // Shows `energy`; a non-zero `delta` also starts a pop-up "+12" (green) or "-3" (red).
    void UpdateEnergy(float energy, float delta);

    // Makes the pooled pop-ups.
    void Awake() override;

    template <class V> void Fields(V& v) {
        v("label", label);
        v("labelPref", labelPref);
        v("countSpawnLabelsMax", countSpawnLabelsMax);
    }
};

} // namespace game
