#pragma once
// The build panel: a strip along the bottom right of the screen with one card
// per prototype that has a basis, anchored so the shown cards end at the
// screen's right edge. Its fades run in real time, so it works while the game
// is paused; a new showing cancels a fade-out still running, so a quick tap on
// another spot is not lost to the earlier hide.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "engine/util/Event.h"
#include "level/ITowerCreator.h"
#include "level/TowerProtatypeView.h"

namespace game {

class Prototype;

class TowerCreatorView : public engine::Component {
public:
    static constexpr int CardWidth = 150;
    static constexpr int StripMargin = 100;
    static constexpr int StripHeight = 235;
    static constexpr int MaxCards = 9;

    // The cards, in slot order.
    std::vector<engine::Ref<TowerProtatypeView>> towersViews;
    // The strip holding the cards.
    engine::Ref<engine::UIWidget> towersPack;
    // Its alpha fades the whole panel.
    engine::Ref<engine::UIPanel> towerCreatorPanel;
    float timeToAnimate = 0.3f;
    // Raised when a fade has ended: true after showing, false after hiding.
    engine::Event<bool> ShowEvent;

    // Card i shows prototype i when that has a basis; the strip is anchored for the cards shown,
    // and every card's tap reaches ClickOnTower.
    void InitView(ITowerCreator* creator, const std::vector<engine::Ref<Prototype>>& prototypeList);
    void Show();
    void Hide();
    // Each card is tappable exactly while the bank covers its cost.
    void Activate();
    void DeActivate();
    // Passes a card's id on to the builder.
    void ClickOnTower(std::string towerId);

    ITowerCreator* creator() const { return creator_.get(); }
    // The number of cards shown by the last InitView.
    int shownCards() const { return shown_; }

    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("towersViews", towersViews);
        v("towersPack", towersPack);
        v("towerCreatorPanel", towerCreatorPanel);
    }

private:
    void AnchorStrip(int shown);
    void Unsubscribe();
    engine::Tween Fade(float alpha);

    engine::Ref<ITowerCreator> creator_;
    std::vector<engine::Ref<TowerProtatypeView>> subscribed_;
    // Every fade-out still running; a showing cancels them all.
    std::vector<engine::Tween> hides_;
    int shown_ = 0;
};

} // namespace game
