/*
 * Collects the DropArea children once, in Awake, and works from that list to spin their sprites
 * and switch their game objects on and off. isShow makes ShowAvaleble a toggle: a second call in a
 * row hides the spots. Showing skips unavailable spots, while hiding covers the whole list.
 */
#include "level/DropZonesController.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "level/DropArea.h"

namespace game {

engine::Ref<DropZonesController> DropZonesController::Link;

void DropZonesController::Awake() {
    Link = this;
    DropAreaPanel = gameObject();
    dropAreaList.clear();
    for (DropArea* area : GetComponentsInChildren<DropArea>()) dropAreaList.emplace_back(area);
}

void DropZonesController::OnDestroy() {
    if (Link.get() == this) Link.Reset();
}

void DropZonesController::Update() {
    // Unscaled time keeps the sprites turning when the time scale is 0.
    const float dt = engine::Time::unscaledDeltaTime();
    for (const auto& ref : dropAreaList) {
        DropArea* area = ref.get();
        if (!area || area->myState == DropAreaViewState::UNAVALEBLE) continue;
        // Sprite 0 stays still, and a sprite without its own RotationSpeed entry is not turned.
        for (size_t j = 1; j < area->sprites.size() && j < RotationSpeed.size(); ++j)
            if (engine::SpriteRenderer* s = area->sprites[j].get()) s->transform()->Rotate(RotationSpeed[j] * dt);
    }
}

void DropZonesController::ShowAvaleble() {
    if (isShow) {
        Hide();
        return;
    }
    for (const auto& ref : dropAreaList)
        if (DropArea* area = ref.get(); area && area->Availiable()) area->TurnOn(true);
    isShow = true;
}

void DropZonesController::Hide() {
    for (const auto& ref : dropAreaList)
        if (DropArea* area = ref.get()) area->TurnOn(false);
    isShow = false;
}

} // namespace game
