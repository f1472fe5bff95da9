/*
 * Draws a map node from its progress record and turns a tap into a mission choice. Init sets each
 * visual for the locked or the open state, so it can be called again when the record changes. A
 * tap goes through SetMissinByType, which announces the start values and gives the record to the
 * mission manager, but does not start the level. Drags and releases are passed to the map panel.
 */
#include "menus/MissionItemViewNew.h"

#include <string>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "menus/MissionManager.h"
#include "menus/MissionPanel.h"
#include "menus/MissionWindow.h"
#include "menus/StoryItem.h"

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
// With count 2 and three sprites, the first two get WhiteStar and the third BlueStar. Each is also
// switched on again, since Init hides the normal stars of a locked node.
void FillStars(const std::vector<engine::Ref<engine::UISprite>>& sprites, int count) {
    for (size_t k = 0; k < sprites.size(); ++k)
        if (engine::UISprite* s = sprites[k].get()) {
            s->spriteName = static_cast<int>(k) < count ? MissionWindow::WhiteStar : MissionWindow::BlueStar;
            s->gameObject()->SetActive(true);
        }
}
void ShowStories(const std::vector<engine::Ref<engine::GameObject>>& items, bool on) {
    for (const auto& ref : items) {
        engine::GameObject* go = ref.get();
        if (!go) continue;
        // A StoryItem is shown and hidden through its own methods; an object without one is simply
        // switched on or off.
        if (StoryItem* story = go->GetComponent<StoryItem>()) {
            if (on) story->Show();
            else story->Hide();
        } else {
            go->SetActive(on);
        }
    }
}
} // namespace

void MissionItemViewNew::Init(std::shared_ptr<MissionItem> record, MissionPanel* missionPanel) {
    panel = missionPanel;
    item = std::move(record);
    if (!item) return;
    const bool locked = item->IsBlock;
    SetActive(container, !locked);
    if (engine::UISprite* l = line.get()) {
        l->gameObject()->SetActive(!locked);
        l->width = locked ? 102 : 150;
    }
    SetActive(close, locked);
    SetActive(open, !locked);
    SetActive(sidestory, false);
    SetActive(unknown, locked);
    SetActive(sidestoryIcon, false);
    if (locked) {
        for (const auto& s : stars)
            if (engine::UISprite* sp = s.get()) sp->gameObject()->SetActive(false);
        SetActive(hardStarsContainer, false);
        ShowStories(storyItems, false);
    } else {
        // The hard row appears only at exactly three normal stars, yet it is filled below even
        // while hidden.
        SetActive(hardStarsContainer, item->Stars == 3);
        FillStars(stars, item->Stars);
        FillStars(hardStars, item->StarsInHardMode);
        ShowStories(storyItems, item->Stars > 0 || item->StarsInHardMode > 0);
    }
    for (const auto& s : openedLines)
        if (engine::UISprite* sp = s.get()) sp->color = engine::Color(1, 1, 1, locked ? 0.5f : 1.0f);
    if (engine::UILabel* n = numberLabel.get()) n->text = std::to_string(item->Level);
}

void MissionItemViewNew::OnClick() {
    if (IsOpened()) SetMissinByType(MissionType::NORMAL);
    else if (mission) SetMissinByType(MissionType::INFINITY_MODE);
}

void MissionItemViewNew::SetMissinByType(MissionType type) {
    // The endless node has no stored progress, so a new record is made for each choice. Its
    // IsBlock stays true by default, which keeps IsOpened false and sends later taps here again.
    if (type == MissionType::INFINITY_MODE && mission) {
        item = std::make_shared<MissionItem>();
        item->Level = mission->Level;
    }
    MissionManager* missions = MissionManager::Link.get();
    if (!item || !missions) return;
    Mission* asset = item->mission();
    if (!asset) return;
    Messenger<std::string, float>::Broadcast(GameEvents::PlaySound, std::string("button"), 0.2f,
                                             MessengerMode::DONT_REQUIRE_LISTENER);
    Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoul, asset->StartEnergy,
                                   MessengerMode::DONT_REQUIRE_LISTENER);
    missions->SetMission(item, type);
}

void MissionItemViewNew::OnDrag(engine::Vector2 delta) {
    temp = temp + delta;
    if (MissionPanel* p = panel.get()) p->OnDrag(delta);
}

void MissionItemViewNew::OnPress(bool pressed) {
    // Only the release is forwarded; it also clears the drag distance gathered in OnDrag.
    if (pressed) return;
    temp = {0, 0};
    MissionPanel* p = panel.get();
    if (!p) {
        FirebaseInit::SendException("MissionItemViewNew On Press Panel Exception");
        return;
    }
    p->OnPress(false);
}

} // namespace game
