/*
 * Lists the unlocked articles and shows the chosen one. Show builds the rows on first use and
 * picks the starting article; that choice and every row tap go through ReadKey, which moves the
 * highlight, saves the last article and its read mark, fills the picture and text, and broadcasts
 * the new read count. Rows come from the article data by key, so keys must be unique for the
 * lookups to find the right one.
 */
#include "menus/EncyclopediaPanel.h"

#include <algorithm>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "menus/EncyclopediaListItem.h"
#include "menus/MissionManager.h"

namespace game {

namespace {
engine::Settings& Store() { return engine::Settings::Current(); }
} // namespace

// Without a mission manager this is 0, and an article of level 0 or more stays locked.
int EncyclopediaPanel::CompletedMissions() {
    MissionManager* m = MissionManager::Link.get();
    return m ? m->GetCountMissionComplite() : 0;
}

void EncyclopediaPanel::Awake() {
    Hide();
    // Set after the first Hide, so hiding the panel at creation reports no screen change.
    created_ = true;
}

void EncyclopediaPanel::Hide() {
    if (gameObject()->activeSelf() && created_) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

void EncyclopediaPanel::Show() {
    FirebaseInit::SetScreen("EncyclopediaScreen");
    // Built only while there are no rows; later openings reuse them.
    if (listEncyclopediaItems.empty()) BuildList();
    gameObject()->SetActive(true);
    std::string key = Store().GetString(SaveEncyclopediaKey, en_key);
    // A last article that is no longer listed must not close the encyclopedia at every opening.
    if (key == en_key || !GetListItem(key)) {
        // With no usable first row the key falls back to "first", and unless an article has that
        // key ReadKey closes the panel again.
        if (listEncyclopediaItems.empty() || !listEncyclopediaItems.front()) {
            key = en_key;
        } else {
            key = listEncyclopediaItems.front()->key;
        }
    }
    // Must follow the activation above, because ReadKey hides the panel when the key has no
    // article or row.
    ReadKey(key);
}

void EncyclopediaPanel::BuildList() {
    // A stable sort, so articles sharing a position keep their order in the data.
    std::stable_sort(listEncyclopediaData.begin(), listEncyclopediaData.end(),
                     [](const encyclopediaData& a, const encyclopediaData& b) { return a.position < b.position; });
    EncyclopediaListItem* tpl = rowTemplate.get();
    engine::UIGrid* g = grid.get();
    const int completed = CompletedMissions();
    if (tpl && g) {
        // Rows hold a reference rather than a bare pointer, so a tap after the panel is gone does
        // nothing.
        engine::Ref<EncyclopediaPanel> self(this);
        for (const encyclopediaData& d : listEncyclopediaData) {
            // The level must be below the count: 3 completed missions list levels 0, 1 and 2 but
            // not 3.
            if (d.level >= completed) continue;
            engine::GameObject* row = engine::Instantiate(*tpl->gameObject(), g->transform());
            row->SetActive(true);
            auto* item = row->GetComponent<EncyclopediaListItem>();
            if (!item) continue;
            item->Init(engine::Localization::Get(encyclopediaTAG + d.encyclopediaKey), d.encyclopediaKey,
                       [self](const std::string& k) {
                           if (EncyclopediaPanel* p = self.get()) p->ReadKey(k);
                       },
                       !isReadEncyclopedia(d.encyclopediaKey));
            listEncyclopediaItems.emplace_back(item);
        }
        g->Reposition();
    }
    if (engine::UIScrollView* sv = scrollView.get()) sv->ResetPosition();
}

void EncyclopediaPanel::ReadKey(const std::string& key) {
    const encyclopediaData* data = GetEData(key);
    // Deselecting comes before selecting, so opening the current article again leaves it
    // highlighted.
    if (EncyclopediaListItem* prev = encyclopediaListItem.get()) prev->Select(false);
    EncyclopediaListItem* row = GetListItem(key);
    encyclopediaListItem = row;
    Store().SetString(SaveEncyclopediaKey, key);
    Store().SetInt(ReadMarkKey(key), 1);
    Store().Save();
    if (data && row) {
        if (engine::UILabel* l = descLabel.get()) l->text = engine::Localization::Get(encyclopediaTAG + data->encyclopediaMessage);
        row->Select(true);
        engine::UITexture* tex = mainTexture.get();
        engine::UISprite* spr = mainSprite.get();
        // Each picture is first shown by whether its data exists. If both are set, the atlas
        // branch below hides the texture, so the sprite wins; with neither, both stay hidden.
        if (tex) tex->gameObject()->SetActive(data->encyclopediaTexture != nullptr);
        if (spr) spr->gameObject()->SetActive(data->atlas != nullptr);
        if (data->atlas) {
            if (tex) tex->gameObject()->SetActive(false);
            if (spr) {
                spr->atlas = data->atlas;
                spr->spriteName = data->sprite_name;
                spr->transform()->SetLocalScale(data->scale);
                // The texture widget's width sets the sprite's height, even though that widget is
                // hidden.
                if (tex) spr->height = tex->width;
            }
        } else if (data->encyclopediaTexture) {
            if (spr) spr->gameObject()->SetActive(false);
            if (tex) {
                tex->mainTexture = data->encyclopediaTexture;
                tex->transform()->SetLocalPosition(data->vector3);
                tex->transform()->SetLocalScale(data->scale);
                // Keeps the picture square before scaling.
                tex->height = tex->width;
            }
        }
        if (engine::UIScrollView* sv = scrollDesck.get()) sv->ResetPosition();
    } else {
        Hide();
    }
    // Sent after the marks are stored, so a listener that asks for unread articles already sees
    // this one as read.
    Messenger<>::Broadcast(GameEvents::CheckEncyclopedia, MessengerMode::DONT_REQUIRE_LISTENER);
    int read = 0;
    for (const encyclopediaData& d : listEncyclopediaData)
        if (isReadEncyclopedia(d.encyclopediaKey)) ++read;
    Messenger<int>::Broadcast(GameEvents::ReadEncyclopedia, read, MessengerMode::DONT_REQUIRE_LISTENER);
}

const encyclopediaData* EncyclopediaPanel::GetEData(const std::string& key) const {
    for (const encyclopediaData& d : listEncyclopediaData)
        if (d.encyclopediaKey == key) return &d;
    return nullptr;
}

EncyclopediaListItem* EncyclopediaPanel::GetListItem(const std::string& key) const {
    for (const auto& r : listEncyclopediaItems)
        if (EncyclopediaListItem* item = r.get(); item && item->key == key) return item;
    return nullptr;
}

// A key with no article counts as unread, whatever the settings hold.
bool EncyclopediaPanel::isReadEncyclopedia(const std::string& key) const {
    const encyclopediaData* d = GetEData(key);
    return d && Store().GetInt(ReadMarkKey(d->encyclopediaKey), 0) == 1;
}

// Applies BuildList's level test to the data rather than the rows, so it also works before the
// panel was first opened.
bool EncyclopediaPanel::haveNewEncyclopediaData() const {
    const int completed = CompletedMissions();
    for (const encyclopediaData& d : listEncyclopediaData)
        if (d.level < completed && Store().GetInt(ReadMarkKey(d.encyclopediaKey), 0) == 0) return true;
    return false;
}

} // namespace game
