#pragma once
// The run's one maker of tutorial bubbles. It lives in the menu scene and
// survives scene loads; the bubbles live under a "TooltipPanel" of the current
// scene's UI, made again when that panel ended with its scene.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPivot.h"

namespace engine {
class GameObject;
}

namespace game {

class MyTooltip;

class TutorialPresenter : public engine::Component {
public:
    // Destroys the bubble it was returned for; empty when showing failed.
    using HideOperation = std::function<void()>;

    static engine::Ref<TutorialPresenter> Link;

    engine::Ref<MyTooltip> tooltip;
    engine::Ref<engine::UIPanel> TooltipPanel;

    HideOperation ShowTooltip(engine::UIPivot pivot, engine::GameObject* obj, const std::string& str, int characterSize,
                              bool AlwaysVisible, int layer);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("tooltip", tooltip);
        v("TooltipPanel", TooltipPanel);
    }

private:
    engine::UIPanel* Panel();
};

// Calls a hide operation once and empties it.
inline void RunHide(TutorialPresenter::HideOperation& hide) {
    if (!hide) return;
    TutorialPresenter::HideOperation h = std::move(hide);
    hide = nullptr;
    h();
}

} // namespace game
