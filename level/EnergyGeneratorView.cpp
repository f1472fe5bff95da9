/*
 * Shows the current energy and sends a coloured number moving for each change. The pop-ups are
 * copies made once in Awake and used in turn, each with its own tween slot, so several can be seen
 * together.
 */
#include "level/EnergyGeneratorView.h"

#include <cmath>
#include <string>

#include "battle/Truncate.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/tween/Tweening.h"

namespace game {

void EnergyGeneratorView::Awake() {
    animateLabels.clear();
    tweeners.clear();
    engine::UILabel* pref = labelPref.get();
    if (!pref) return;
    // Kept in world space, as the tweens move the copies and each use has to start from here
    // again.
    startPosition = pref->transform()->position();
    for (int i = 0; i < countSpawnLabelsMax; ++i) {
        engine::GameObject* copy = engine::Instantiate(*pref->gameObject(), transform());
        copy->SetActive(false);
        animateLabels.emplace_back(copy->GetComponent<engine::UILabel>());
        tweeners.emplace_back();
    }
}

void EnergyGeneratorView::UpdateEnergy(float energy, float delta) {
    if (engine::UILabel* l = label.get()) l->text = std::to_string(TruncateToInt(energy));
    if (delta == 0) return;
    // Without a template there are no copies, and only the total is shown.
    if (animateLabels.empty()) return;
    const size_t slot = static_cast<size_t>(lastActivIndex);
    engine::Tween& running = tweeners[slot];
    // A slot still moving is taken over; its old tween would otherwise hide the new number too
    // early.
    if (running.IsActive()) running.Kill();
    if (engine::UILabel* popUp = animateLabels[slot].get()) {
        if (engine::UILabel* l = label.get()) popUp->depth = l->depth;
        popUp->color = delta > 0 ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1);
        popUp->transform()->SetPosition(startPosition);
        // A delta of -12.7 reads "-12": the sign is chosen separately and the size is truncated.
        popUp->text = (delta > 0 ? "+" : "-") + std::to_string(TruncateToInt(std::fabs(delta)));
        popUp->gameObject()->SetActive(true);
        engine::Ref<engine::GameObject> shown = popUp->gameObject();
        running = engine::Tweening::LocalMoveY(*popUp->transform(), -20, 1).OnComplete([shown] {
            if (engine::GameObject* go = shown.get()) go->SetActive(false);
        });
    }
    // Wraps to 0 after the last slot, so the slot reused is the one started longest ago.
    lastActivIndex = lastActivIndex + 1 >= countSpawnLabelsMax ? 0 : lastActivIndex + 1;
}

} // namespace game
