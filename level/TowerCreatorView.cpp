/*
 * Fills the build panel's cards from the prototypes, places their strip on the screen and fades
 * the panel in and out. InitView comes first: it stores the builder, pairs cards with prototypes
 * by index and subscribes to the cards' taps, which ClickOnTower hands to the builder. Show and
 * Hide share the list of running fade-outs, so a showing can stop them before their completion
 * deactivates the object. Activate and DeActivate touch only the cards' colliders.
 */
#include "level/TowerCreatorView.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITweens.h"
#include "level/EnergyGenerator.h"
#include "modules/Prototype.h"

namespace game {

void TowerCreatorView::InitView(ITowerCreator* creator, const std::vector<engine::Ref<Prototype>>& prototypeList) {
    creator_ = creator;
    int shown = 0;
    // The longer list sets the loop, so surplus cards are visited and hidden, while surplus
    // prototypes find no card.
    const size_t count = std::max(towersViews.size(), prototypeList.size());
    for (size_t i = 0; i < count; ++i) {
        TowerProtatypeView* card = i < towersViews.size() ? towersViews[i].get() : nullptr;
        Prototype* prototype = i < prototypeList.size() ? prototypeList[i].get() : nullptr;
        if (card && prototype && prototype->MyBasis) {
            card->gameObject()->SetActive(true);
            card->Init(prototype);
            ++shown;
        } else if (card) {
            card->gameObject()->SetActive(false);
        }
    }
    shown_ = shown;
    AnchorStrip(shown);
    // Old subscriptions go first, so that after a second InitView one tap does not arrive twice.
    Unsubscribe();
    for (const auto& ref : towersViews) {
        if (TowerProtatypeView* card = ref.get()) {
            card->towerClick.Add({this, &TowerCreatorView::ClickOnTower});
            subscribed_.push_back(ref);
        }
    }
}

void TowerCreatorView::AnchorStrip(int shown) {
    engine::UIWidget* strip = towersPack.get();
    if (!strip) return;
    engine::UIRoot* root = engine::UIRoot::Find(strip->transform());
    if (!root) return;
    // Edges in the root's space: the shown cards end at the screen's right edge, the slots of the
    // hidden ones lie beyond it.
    const engine::Vector2 size = root->activeSize();
    const float W = static_cast<float>(root->manualWidth), H = static_cast<float>(root->manualHeight);
    // With W and size.x both 1280 and four cards, left is -640 + 1280 - 600 - 100 = -60 and right
    // is 640 + 750 = 1390.
    float left = -size.x * 0.5f + (W - CardWidth * shown - StripMargin);
    const float right = size.x * 0.5f + CardWidth * (MaxCards - shown);
    const float bottom = -size.y * 0.5f;
    const float top = size.y * 0.5f + (StripHeight - H);
    // More cards than the screen is wide: the strip shrinks until the first card is on screen.
    const float needed = static_cast<float>(CardWidth * shown + StripMargin);
    // Nine cards on that screen need 1450 units, so the scale is about 0.88 and left becomes 640 -
    // 1280 = -640, the screen's left edge.
    const float scale = left < -size.x * 0.5f && needed > 0.0f ? size.x / needed : 1.0f;
    if (scale < 1.0f) left = size.x * 0.5f - needed * scale;
    strip->transform()->SetLocalScale(engine::Vector3(scale, scale, 1));
    // The local scale shrinks the widget again, so the width is divided by it first; the height is
    // not, and shrinks with the cards.
    strip->SetDimensions(static_cast<int>(std::lround((right - left) / scale)),
                         static_cast<int>(std::lround(top - bottom)));
    const engine::Vector2 pivot = strip->pivotOffset();
    // The width is already measured on screen but the height is unscaled, hence the factor on the
    // vertical part alone.
    const engine::Vector2 at(left + pivot.x * (right - left), bottom + pivot.y * (top - bottom) * scale);
    strip->transform()->SetPosition(root->UIToWorld(at));
}

void TowerCreatorView::Unsubscribe() {
    for (const auto& ref : subscribed_)
        if (TowerProtatypeView* card = ref.get()) card->towerClick.Remove({this, &TowerCreatorView::ClickOnTower});
    subscribed_.clear();
}

void TowerCreatorView::OnDestroy() { Unsubscribe(); }

engine::Tween TowerCreatorView::Fade(float alpha) {
    engine::UIPanel* panel = towerCreatorPanel.get();
    // The empty tween tells Show and Hide to finish at once.
    if (!panel) return {};
    return engine::UITweens::Alpha(*panel, alpha, timeToAnimate).SetUnscaled().SetLink(*this);
}

void TowerCreatorView::Show() {
    // A fade-out still running would deactivate the panel over the new selection.
    for (const engine::Tween& t : hides_) t.Kill();
    hides_.clear();
    if (engine::UIPanel* panel = towerCreatorPanel.get()) panel->alpha = 0;
    gameObject()->SetActive(true);
    engine::Tween t = Fade(1);
    if (t) t.OnComplete([this] { ShowEvent.Raise(true); });
    else ShowEvent.Raise(true);
}

void TowerCreatorView::Hide() {
    auto done = [this] {
        gameObject()->SetActive(false);
        ShowEvent.Raise(false);
    };
    engine::Tween t = Fade(0);
    if (!t) {
        done();
        return;
    }
    std::erase_if(hides_, [](const engine::Tween& h) { return !h.IsActive(); });
    t.OnComplete(done);
    hides_.push_back(t);
}

void TowerCreatorView::Activate() {
    const EnergyGenerator* bank = EnergyGenerator::Link.get();
    // Without a bank the energy counts as 0. The result is a snapshot that holds until the next
    // call.
    const float energy = bank ? bank->_energy : 0.0f;
    for (const auto& ref : towersViews)
        if (TowerProtatypeView* card = ref.get()) card->ColliderEnabled(energy >= static_cast<float>(card->Cost));
}

void TowerCreatorView::DeActivate() {
    for (const auto& ref : towersViews)
        if (TowerProtatypeView* card = ref.get()) card->ColliderEnabled(false);
}

void TowerCreatorView::ClickOnTower(std::string towerId) {
    if (ITowerCreator* c = creator_.get()) c->OnTowerViewClick(towerId);
}

} // namespace game
