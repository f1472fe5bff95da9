/*
 * Keeps one selected tower and drives its panel from bus events, taps on nothing and the panel's
 * buttons. TowerClick stores the tower before Show, which fills the view from it and fades in.
 * Hide takes the tower's highlight off at once, but the selection, the view's range ring and the
 * active object go only when the fade-out completes. Update and EnergyUpdated keep the shown
 * values current as long as a tower is stored.
 */
#include "level/TowerManager.h"

#include <algorithm>

#include "battle/TowerBase.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UITweens.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/TowerManagerView.h"

namespace game {

void TowerManager::Awake() {
    Messenger<TowerBase*>::AddListener(GameEvents::TowerClick, {this, &TowerManager::TowerClick});
    Messenger<DropArea*>::AddListener(GameEvents::CLICK_DROP_AREA, {this, &TowerManager::DropAreaClick});
    Messenger<float>::AddListener(GameEvents::ENERGY_UPDATE, {this, &TowerManager::EnergyUpdated});
    if (engine::UIInput* input = engine::UIInput::Current()) input->tappedNothing.Add({this, &TowerManager::TappedNothing});
    subscribed_ = true;
}

void TowerManager::OnDestroy() {
    if (!subscribed_) return;
    Messenger<TowerBase*>::RemoveListener(GameEvents::TowerClick, {this, &TowerManager::TowerClick});
    Messenger<DropArea*>::RemoveListener(GameEvents::CLICK_DROP_AREA, {this, &TowerManager::DropAreaClick});
    Messenger<float>::RemoveListener(GameEvents::ENERGY_UPDATE, {this, &TowerManager::EnergyUpdated});
    if (engine::UIInput* input = engine::UIInput::Current()) input->tappedNothing.Remove({this, &TowerManager::TappedNothing});
    subscribed_ = false;
}

void TowerManager::Start() {
    // The widget must be taken before Hide, because Fade finds nothing to animate without it and
    // the panel would vanish at once.
    myWidget = GetComponent<engine::UIWidget>();
    Hide();
}

void TowerManager::Update() {
    TowerBase* tower = saveTower.get();
    if (!tower) return;
    const float now = engine::Time::time();
    // With delta 1 and a refresh at 10.0, the next comes on the first frame later than 11.0. The
    // time of that frame is stored, so a late frame also delays the refresh after it.
    if (now > tempTime + delta) {
        tempTime = now;
        if (TowerManagerView* v = view.get()) v->Init(tower);
    }
}

void TowerManager::TowerClick(TowerBase* tower) {
    if (!tower) return;
    // A repeated tap only refreshes the values and the highlight; going through Show would restart
    // the fade from alpha 0.
    if (tower == saveTower.get()) {
        if (TowerManagerView* v = view.get()) v->Init(tower);
        tower->SelectTower(true);
        return;
    }
    if (TowerBase* previous = saveTower.get()) previous->SelectTower(false);
    saveTower = tower;
    tower->SelectTower(true);
    Show();
}

void TowerManager::DropAreaClick(DropArea* area) {
    if (area) Hide();
}

void TowerManager::TappedNothing(engine::Vector2 /*screen*/) {
    if (saveTower) Hide();
}

void TowerManager::EnergyUpdated(float /*energy*/) {
    TowerBase* tower = saveTower.get();
    const EnergyGenerator* bank = EnergyGenerator::Link.get();
    if (!tower || !bank) return;
    // Only the button's state depends on the energy, so the costlier Init is not needed here.
    if (TowerManagerView* v = view.get()) v->UpdateView(bank->CanBuy(static_cast<float>(tower->LevelUpCost)));
}

engine::Tween TowerManager::Fade(float alpha) {
    engine::UIWidget* w = myWidget.get();
    if (!w) return {};
    return engine::UITweens::Alpha(*w, alpha, timeToAnimate).SetUnscaled().SetLink(*this);
}

void TowerManager::Show() {
    TowerBase* tower = saveTower.get();
    if (!tower) {
        Hide();
        return;
    }
    // A fade-out still running would clear the new selection and deactivate the panel.
    for (const engine::Tween& t : hides_) t.Kill();
    hides_.clear();
    // Starting from alpha 0 before activation keeps the panel from appearing at full strength for
    // a moment.
    if (engine::UIWidget* w = myWidget.get()) w->SetAlpha(0);
    if (TowerManagerView* v = view.get()) v->Init(tower);
    gameObject()->SetActive(true);
    Fade(1);
}

void TowerManager::Hide() {
    if (TowerBase* tower = saveTower.get()) tower->SelectTower(false);
    auto done = [this] {
        if (TowerManagerView* v = view.get()) v->Hide();
        saveTower.Reset();
        gameObject()->SetActive(false);
    };
    engine::Tween t = Fade(0);
    if (!t) {
        done();
        return;
    }
    // Ended fades are dropped here, so repeated hiding without a showing does not let the list
    // grow.
    std::erase_if(hides_, [](const engine::Tween& h) { return !h.IsActive(); });
    t.OnComplete(done);
    hides_.push_back(t);
}

void TowerManager::LevelUpClick() {
    TowerBase* tower = saveTower.get();
    if (!tower) return;
    const EnergyGenerator* bank = EnergyGenerator::Link.get();
    // This checks the price but takes no energy itself. The TowerClick below meets the tower
    // already selected and so refreshes the panel with the new level's values.
    if (bank && bank->CanBuy(static_cast<float>(tower->LevelUpCost))) {
        tower->LevelUp();
        TowerClick(tower);
    }
    tower->SelectTower(true);
}

void TowerManager::SellClick() {
    if (TowerBase* tower = saveTower.get()) {
        // The tower is told of the sale before the listeners are, and Hide comes last because it
        // may clear the selection immediately.
        tower->SellTower(sellTime);
        Messenger<TowerBase*>::Broadcast(GameEvents::TowerSale, tower, MessengerMode::DONT_REQUIRE_LISTENER);
    }
    Hide();
}

} // namespace game
