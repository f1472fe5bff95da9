/*
 * Builds tutorial bubbles by copying a template under a shared panel and hands the caller a
 * function that hides the copy. Link holds the one live presenter, and Panel supplies the parent,
 * creating it when the old one is gone. Failures inside ShowTooltip become exceptions caught
 * there, so callers see only an empty result.
 */
#include "menus/TutorialPresenter.h"

#include <exception>
#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/util/Log.h"
#include "menus/MyTooltip.h"

namespace game {

engine::Ref<TutorialPresenter> TutorialPresenter::Link;

void TutorialPresenter::Awake() {
    // A later duplicate removes itself and leaves Link with the first presenter.
    if (Link && Link.get() != this) {
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    Link = this;
}

void TutorialPresenter::OnDestroy() {
    // A discarded duplicate also gets here, and it must not clear the survivor's Link.
    if (Link.get() == this) Link.Reset();
}

engine::UIPanel* TutorialPresenter::Panel() {
    if (engine::UIPanel* p = TooltipPanel.get()) return p;
    engine::UIRoot* root = engine::UIRoot::main();
    if (!root) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("TooltipPanel", root->transform());
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    go->layer = engine::Camera::kUILayer;
    TooltipPanel = go->AddComponent<engine::UIPanel>();
    return TooltipPanel.get();
}

TutorialPresenter::HideOperation TutorialPresenter::ShowTooltip(engine::UIPivot pivot, engine::GameObject* obj,
                                                                const std::string& str, int characterSize,
                                                                bool AlwaysVisible, int layer) {
    // Declared outside the try so that the catch block can destroy a half-built copy.
    engine::GameObject* copy = nullptr;
    try {
        MyTooltip* tpl = tooltip.get();
        if (!tpl) throw std::runtime_error("no tooltip template");
        engine::UIPanel* panel = Panel();
        if (!panel) throw std::runtime_error("no UI root for the tooltip panel");
        engine::UIPanel::BringToFront(*panel->gameObject());
        copy = engine::Instantiate(*tpl->gameObject(), panel->transform());
        copy->SetLayerRecursively(layer);
        MyTooltip* bubble = copy->GetComponent<MyTooltip>();
        if (!bubble) throw std::runtime_error("the tooltip template has no MyTooltip");
        bubble->SetText(pivot, obj, str, characterSize, AlwaysVisible);
        // The operation holds a reference that can go empty, so calling it after the bubble has
        // died does nothing.
        engine::Ref<MyTooltip> ref(bubble);
        return [ref] {
            if (MyTooltip* b = ref.get()) b->Hide();
        };
    } catch (const std::exception& e) {
        engine::Log::Error("TutorialPresenter.ShowTooltip: ", e.what());
        // No orphan bubble is left behind a failed showing.
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
}

} // namespace game
