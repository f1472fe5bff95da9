#pragma once
// One tutorial bubble: a labelled background that points at a scene object and
// follows it on screen every frame. It shows as long as it lives (no fade), and
// hides itself when no camera renders its target.
#include <string>

#include "engine/object/Ref.h"
#include "engine/ui/UIPivot.h"
#include "engine/ui/UITooltip.h"
#include "menus/TooltipCamera.h"

namespace engine {
class GameObject;
}

namespace game {

class MyTooltip : public engine::UITooltip {
public:
    // Widened past the label's printed width so the text does not touch the background's edges.
    static constexpr float TextPadding = 75.0f;

    engine::Ref<engine::GameObject> target;
    TooltipCamera CameraForObject;
    // Keep the bubble inside the screen.
    bool alwaysVisable = false;

    void SetText(engine::UIPivot pivot, engine::GameObject* obj, const std::string& str, int characterSize,
                 bool alwaysVisable);
    // Sets the text, sizes the background round it and places the bubble.
    void SetText(const std::string& str) override;
    // Destroys the bubble; again does nothing.
    void Hide();
    // Moves the bubble onto its target's screen point.
    void UpdatePosition();

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        engine::UITooltip::Fields(v);
        v("alwaysVisable", alwaysVisable);
    }

private:
    // Puts the text in the middle of its background, through the object holding the label.
    void CentreText();
    bool hidden_ = false;
};

} // namespace game
