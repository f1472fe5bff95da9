/*
 * Shows the mission map as a row of pages, one of them in view, and turns them by button or swipe.
 * Init hands the manager's records out to the pages and collects the colliders, then
 * UpdateWindowList settles the page, stores its number and slides old and new page past each
 * other. lastPosition is the page wanted and prevPosition the page last shown; their difference
 * decides the direction of the slide. Show and Hide only switch the colliders, so a hidden panel
 * is still drawn. Endless runs also start here, through MissionManager.
 */
#include "menus/MissionPanel.h"

#include <algorithm>
#include <cmath>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweening.h"
#include "menus/MissionManager.h"
#include "menus/WindowStoryPanel.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void Place(MissionPack* pack, float x) {
    if (pack) pack->gameObject()->transform().SetLocalPosition({x, 0, 0});
}
} // namespace

void MissionPanel::Awake() {
    SetActive(moreGamesButton, true);
    // Laid out at once, so what is drawn under the gift queue before the first Show is the
    // player's map, not the template's.
    Init();
    Hide();
    Messenger<std::string, std::string>::AddListener(GameEvents::ShowStoryWindow, {this, &MissionPanel::ShowStoryPanel});
    subscribed_ = true;
}

void MissionPanel::OnDestroy() {
    if (!subscribed_) return;
    Messenger<std::string, std::string>::RemoveListener(GameEvents::ShowStoryWindow,
                                                        {this, &MissionPanel::ShowStoryPanel});
    subscribed_ = false;
}

void MissionPanel::Init() {
    MissionManager* missions = MissionManager::Link.get();
    const auto records = missions ? missions->AllMission() : std::vector<std::shared_ptr<MissionItem>>{};
    // Starts again from the fixed colliders, so repeated calls do not pile up the pages'
    // colliders.
    buttons_ = mainColliders;
    for (size_t p = 0; p < packs.size(); ++p) {
        MissionPack* pack = packs[p].get();
        if (!pack) continue;
        for (int i = 0; i < countPerMap; ++i) {
            // With 10 nodes per page, node 3 of page 2 shows record 23. Past the last record the
            // node gets none and is hidden.
            const size_t index = p * countPerMap + static_cast<size_t>(i);
            pack->Init(i, index < records.size() ? records[index] : nullptr, this);
        }
        // Every page is parked aside first; UpdateWindowList then brings the current one to 0.
        Place(pack, invisibleX1);
        for (engine::BoxCollider* c : pack->gameObject()->GetComponentsInChildren<engine::BoxCollider>(true))
            buttons_.emplace_back(c);
    }
    // The -1 of a first visit becomes page 0 through the clamp in UpdateWindowList.
    lastPosition = engine::Settings::Current().GetInt(GameEvents::LastIndexWindow, -1);
    counMap = static_cast<int>(packs.size());
    UpdateWindowList(true);
}

void MissionPanel::UpdateWindowList(bool first) {
    // Without pages the clamp below would get an upper bound of -1 under its lower bound of 0,
    // which std::clamp does not allow.
    if (counMap <= 0) return;
    lastPosition = std::clamp(lastPosition, 0, counMap - 1);
    SetActive(leftButton, lastPosition != 0);
    SetActive(rightButton, lastPosition + 1 != counMap);
    engine::Settings::Current().SetInt(GameEvents::LastIndexWindow, lastPosition);
    engine::Settings::Current().Save();

    engine::GameObject* bg = bgTexture.get();
    // Happens once, before any slide: later the background has already moved and its position
    // would no longer be the starting point. With a start of 0 and a step of 100, page 2 puts it
    // at -200.
    if (prevPosition == -1) {
        prevPosition = lastPosition;
        if (bg) startBgPosition = bg->transform().localPosition();
        if (bg) bg->transform().SetLocalPosition({startBgPosition.x - stepPerPack * lastPosition, 0, 0});
    }
    // Finished before the pages are placed: a finishing slide hides its old page, which may be
    // the page this change brings back.
    for (const engine::Tween& t : std::vector<engine::Tween>(tweeners)) t.Complete();
    tweeners.clear();

    MissionPack* oldPack = packs[static_cast<size_t>(prevPosition)].get();
    MissionPack* newPack = packs[static_cast<size_t>(lastPosition)].get();
    const bool forward = lastPosition > prevPosition;
    if (oldPack) oldPack->Show();
    if (newPack) newPack->Show();
    // No page change, as on Show: the page is set in place without a slide.
    if (prevPosition == lastPosition) {
        Place(newPack, 0);
    } else {
        Place(oldPack, 0);
        Place(newPack, forward ? invisibleX1 : invisibleX2);
        if (oldPack) tweeners.push_back(engine::Tweening::LocalMoveX(oldPack->gameObject()->transform(), forward ? -3000.0f : 3000.0f, swapTime));
        if (newPack) {
            // Held as a Ref and looked up when the slide ends, as the page may be gone by then.
            engine::Ref<MissionPack> hide = oldPack;
            tweeners.push_back(engine::Tweening::LocalMoveX(newPack->gameObject()->transform(), 0, swapTime).OnComplete([hide] {
                if (MissionPack* p = hide.get()) p->Hide();
            }));
        }
        if (bg) tweeners.push_back(engine::Tweening::LocalMoveX(bg->transform(), startBgPosition.x - stepPerPack * lastPosition, swapTime));
    }
    // Only a real turn forward to a page whose first mission is open asks for the plot; the layout
    // done by Init does not.
    if (forward && lastPosition != 0 && !first) {
        MissionManager* missions = MissionManager::Link.get();
        const auto records = missions ? missions->AllMission() : std::vector<std::shared_ptr<MissionItem>>{};
        const size_t firstOfPage = static_cast<size_t>(lastPosition) * countPerMap;
        if (firstOfPage < records.size() && records[firstOfPage] && !records[firstOfPage]->IsBlock)
            Messenger<bool, int>::Broadcast(GameEvents::CheckShowDopPlot, false, prevPosition, kQuiet);
    }
    // Set last, because the slide and the message above still need the page being left.
    prevPosition = lastPosition;
}

void MissionPanel::SetButtons(bool on) {
    for (const auto& c : buttons_)
        if (engine::Collider* col = c.get()) col->SetEnabled(on);
    isShow = on;
}

void MissionPanel::Show() {
    // Init comes first, since it rebuilds the list of colliders that SetButtons goes through. It
    // also brings in stars won since the last Show.
    Init();
    SetButtons(true);
}

void MissionPanel::Hide() { SetButtons(false); }

void MissionPanel::LeftClick() {
    if (lastPosition - 1 < 0) {
        lastPosition = 0;
    } else {
        --lastPosition;
        UpdateWindowList(false);
    }
    FirebaseInit::ScrollSideways(false, lastPosition);
}

void MissionPanel::RightClick() {
    if (lastPosition + 1 <= counMap) {
        ++lastPosition;
        UpdateWindowList(false);
    }
    FirebaseInit::ScrollSideways(true, lastPosition);
}

void MissionPanel::StartInfinityWave() {
    if (!infinityMission) return;
    MissionManager* missions = MissionManager::Link.get();
    if (!missions) return;
    // A record made for this run only: the manager finds the asset by its Level, and it never
    // joins missionItems.
    auto record = std::make_shared<MissionItem>();
    record->Level = infinityMission->Level;
    Mission* asset = record->mission();
    if (!asset) return;
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoul, asset->StartEnergy, kQuiet);
    missions->SetMission(record, MissionType::INFINITY_MODE);
}

void MissionPanel::ShowPrototypePanel() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::PROTOTYPE, kQuiet);
}

void MissionPanel::ShowModuleShopPanel() {
    Messenger<PANEL_TYPE>::Broadcast(GameEvents::SWITCH_PANEL, PANEL_TYPE::MODULE_SHOP, kQuiet);
}

void MissionPanel::ShowStoryPanel(std::string titleKey, std::string messageKey) {
    if (WindowStoryPanel* story = storyPanel.get())
        story->Show(engine::Localization::Get("storys/" + titleKey), engine::Localization::Get("storys/" + messageKey));
}

void MissionPanel::OnDrag(engine::Vector2 delta) { temp = temp + delta; }

void MissionPanel::OnPress(bool pressed) {
    if (pressed) return;
    // The drags are summed until release, so 30 and then 40 to the right pass a swipeLength of 50
    // and turn to the page on the left.
    if (std::abs(temp.x) > swipeLength) {
        if (temp.x > 0) LeftClick();
        else RightClick();
    }
    // Cleared after short drags too, or they would add up to a swipe over several touches.
    temp = {0, 0};
}

} // namespace game
