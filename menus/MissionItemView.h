#pragma once
// The older list cell of a mission, which no scene uses: a lock for a locked
// mission, its title and three stars; a tap on an open mission starts it in
// normal mode at once.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/MissionItem.h"

namespace game {

class MissionItemView : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Ref<engine::UILabel> missionTitle;
    std::vector<engine::Ref<engine::UISprite>> stars;
    engine::Ref<engine::UISprite> lockMissionSprite;
    std::shared_ptr<MissionItem> item;

    void Init(std::shared_ptr<MissionItem> record);
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("missionTitle", missionTitle);
        v("stars", stars);
        v("lockMissionSprite", lockMissionSprite);
    }
};

} // namespace game
