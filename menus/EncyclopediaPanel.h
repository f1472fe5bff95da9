#pragma once
// The encyclopedia: articles unlocked by completed missions, listed by their
// position, each marked unread until opened. The panel remembers the article
// opened last and opens there next time.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/util/Math.h"
#include "menus/PanelView.h"

namespace game {

class EncyclopediaListItem;

// One article.
struct encyclopediaData {
    std::string encyclopediaKey;     // title key suffix, and the name of its read mark
    std::string encyclopediaMessage; // text key suffix
    std::shared_ptr<engine::Texture> encyclopediaTexture;
    std::shared_ptr<engine::UIAtlas> atlas;
    std::string sprite_name;
    engine::Vector3 vector3;
    engine::Vector3 scale;
    int level = 0; // listed once more missions than this are completed
    int position = 0;

    template <class V> void Fields(V& v) {
        v("encyclopediaKey", encyclopediaKey);
        v("encyclopediaMessage", encyclopediaMessage);
        v("encyclopediaTexture", encyclopediaTexture);
        v("atlas", atlas);
        v("sprite_name", sprite_name);
        v("vector3", vector3);
        v("scale", scale);
        v("level", level);
        v("position", position);
    }
};

class EncyclopediaPanel : public PanelView {
public:
    static constexpr const char* SaveEncyclopediaKey = "encyclopedia_save";
    static constexpr const char* en_key = "first";
    static constexpr const char* encyclopediaTAG = "Encyclopedia/";
    // Read marks live under their own prefix, so an article key can never overwrite another stored key.
    static constexpr const char* ReadMarkPrefix = "encyclopedia_read_";

    std::vector<encyclopediaData> listEncyclopediaData;
    engine::Ref<EncyclopediaListItem> rowTemplate;
    engine::Ref<engine::UIGrid> grid;
    engine::Ref<engine::UIScrollView> scrollView;
    std::vector<engine::Ref<EncyclopediaListItem>> listEncyclopediaItems;
    engine::Ref<engine::UILabel> descLabel;
    engine::Ref<engine::UITexture> mainTexture;
    engine::Ref<engine::UISprite> mainSprite;
    engine::Ref<engine::UIScrollView> scrollDesck;

    static std::string ReadMarkKey(const std::string& key) { return ReadMarkPrefix + key; }

    void Show() override;
    void Hide() override;
    void ReadKey(const std::string& key);
    bool isReadEncyclopedia(const std::string& key) const;
    bool haveNewEncyclopediaData() const;
    const encyclopediaData* GetEData(const std::string& key) const;
    EncyclopediaListItem* GetListItem(const std::string& key) const;
    EncyclopediaListItem* selected() const { return encyclopediaListItem.get(); }

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("listEncyclopediaData", listEncyclopediaData);
        v("rowTemplate", rowTemplate);
        v("grid", grid);
        v("scrollView", scrollView);
        v("listEncyclopediaItems", listEncyclopediaItems);
        v("descLabel", descLabel);
        v("mainTexture", mainTexture);
        v("mainSprite", mainSprite);
        v("scrollDesck", scrollDesck);
    }

private:
    static int CompletedMissions();
    void BuildList();

    engine::Ref<EncyclopediaListItem> encyclopediaListItem;
    bool created_ = false;
};

} // namespace game
