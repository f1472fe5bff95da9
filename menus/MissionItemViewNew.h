#pragma once
// One node of the mission map: locked or open, the stars won in normal mode
// and, after three, in hard mode, the path segments leading to it and its
// side-story items. A tap on an open node chooses its mission in normal mode;
// the endless node (one with `mission` set) chooses the endless mode. Drags
// pass to the map, which pages on a long enough swipe.
#include <memory>
#include <vector>

#include "core/Mission.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/MissionItem.h"

namespace game {

class MissionPanel;
enum class MissionType;

class MissionItemViewNew : public engine::Component, public engine::IUIEventHandler {
public:
    std::vector<engine::Ref<engine::UISprite>> stars;
    engine::Ref<engine::GameObject> hardStarsContainer;
    std::vector<engine::Ref<engine::UISprite>> hardStars;
    engine::Ref<engine::GameObject> unknown, open, close, sidestory, sidestoryIcon;
    // The path segment to the node.
    engine::Ref<engine::UISprite> line;
    // The node's body.
    engine::Ref<engine::GameObject> container;
    std::vector<engine::Ref<engine::UISprite>> openedLines;
    std::vector<engine::Ref<engine::GameObject>> storyItems;
    // Set only on the endless node.
    Mission* mission = nullptr;
    // The mission's number on the node.
    engine::Ref<engine::UILabel> numberLabel;

    std::shared_ptr<MissionItem> item;
    engine::Ref<MissionPanel> panel;
    engine::Vector2 temp;

    void Init(std::shared_ptr<MissionItem> record, MissionPanel* missionPanel);
    // A record is set and it is not locked.
    bool IsOpened() const { return item && !item->IsBlock; }
    void SetMissinByType(MissionType type);

    void OnClick() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnPress(bool pressed) override;

    template <class V> void Fields(V& v) {
        v("stars", stars);
        v("hardStarsContainer", hardStarsContainer);
        v("hardStars", hardStars);
        v("unknown", unknown);
        v("open", open);
        v("close", close);
        v("sidestory", sidestory);
        v("sidestoryIcon", sidestoryIcon);
        v("line", line);
        v("container", container);
        v("openedLines", openedLines);
        v("storyItems", storyItems);
        v("mission", mission);
        v("numberLabel", numberLabel);
    }
};

} // namespace game
