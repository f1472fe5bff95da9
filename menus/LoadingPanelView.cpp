/*
 * Shows and hides the loading overlay in answer to two messages, which it listens to from Awake
 * until OnDestroy, so they still arrive while its object is inactive.
 */
#include "menus/LoadingPanelView.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIPanel.h"
#include "engine/util/Random.h"

namespace game {

void LoadingPanelView::Awake() {
    Messenger<>::AddListener(GameEvents::ShowLoadingView, {this, &LoadingPanelView::ShowLoadingView});
    Messenger<>::AddListener(GameEvents::HideLoadingView, {this, &LoadingPanelView::HideLoadingView});
    subscribed_ = true;
}

void LoadingPanelView::OnDestroy() {
    // Without a completed Awake there is nothing to remove.
    if (!subscribed_) return;
    Messenger<>::RemoveListener(GameEvents::ShowLoadingView, {this, &LoadingPanelView::ShowLoadingView});
    Messenger<>::RemoveListener(GameEvents::HideLoadingView, {this, &LoadingPanelView::HideLoadingView});
    subscribed_ = false;
}

void LoadingPanelView::ShowLoadingView() {
    gameObject()->SetActive(true);
    engine::UIPanel::BringToFront(*gameObject());
    // The result indexes the array unchecked, so the upper bound has to be exclusive: ten keys
    // give 0 to 9. A new tip is drawn at each showing.
    const int index = engine::Random::Range(0, static_cast<int>(messagesKeys.size()));
    if (engine::UILabel* label = messageOfSpeaker.get())
        label->text = engine::Localization::Get(std::string(LoadingTabKey) + messagesKeys[static_cast<size_t>(index)]);
}

void LoadingPanelView::HideLoadingView() { gameObject()->SetActive(false); }

} // namespace game
