#pragma once
// The mission map, the menu's home panel: the campaign as pages of ten nodes,
// one page shown at a time, paged with the left and right buttons or a
// horizontal swipe while the background slides along; the endless button;
// the story window of the side-story items. Show re-initialises the map and
// turns its buttons on; Hide only turns them off, so the map stays drawn
// under the panels opened over it.
#include <string>
#include <vector>

#include "core/Mission.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/IUIEventHandler.h"
#include "menus/MissionPack.h"
#include "menus/PanelView.h"

namespace game {

class WindowStoryPanel;

class MissionPanel : public PanelView, public engine::IUIEventHandler {
public:
    static constexpr int countPerMap = 10;
    static constexpr float stepPerPack = 200;
    static constexpr float swapTime = 0.7f;
    static constexpr float invisibleX1 = 3000;  // a page parked to the right
    static constexpr float invisibleX2 = -3000; // a page parked to the left
    // A swipe pages only beyond this many UI units.
    static constexpr float swipeLength = 150;

    Mission* infinityMission = nullptr;
    engine::Ref<engine::GameObject> moreGamesButton;
    // The map's buttons, switched by Show and Hide.
    std::vector<engine::Ref<engine::Collider>> mainColliders;
    engine::Ref<WindowStoryPanel> storyPanel;
    engine::Ref<engine::GameObject> encyclopediaObject;
    std::vector<engine::Ref<MissionPack>> packs;
    engine::Ref<engine::GameObject> bgTexture;
    engine::Ref<engine::GameObject> leftButton, rightButton;

    int lastPosition = -1;
    int prevPosition = -1;
    int counMap = 0;
    engine::Vector3 startBgPosition;
    std::vector<engine::Tween> tweeners;
    bool isShow = false;
    engine::Vector2 temp;

    void Init();
    void UpdateWindowList(bool first);
    void Show() override;
    void Hide() override;

    // Buttons.
    void LeftClick();
    void RightClick();
    void StartInfinityWave();
    void ShowPrototypePanel();
    void ShowModuleShopPanel();
    // "ShowStoryWindow": the story window with the localised texts.
    void ShowStoryPanel(std::string titleKey, std::string messageKey);

    void OnDrag(engine::Vector2 delta) override;
    void OnPress(bool pressed) override;

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("infinityMission", infinityMission);
        v("moreGamesButton", moreGamesButton);
        v("mainColliders", mainColliders);
        v("storyPanel", storyPanel);
        v("encyclopediaObject", encyclopediaObject);
        v("packs", packs);
        v("bgTexture", bgTexture);
        v("leftButton", leftButton);
        v("rightButton", rightButton);
    }

private:
    void SetButtons(bool on);
    // The map's own buttons and the nodes' colliders found by the last Init.
    std::vector<engine::Ref<engine::Collider>> buttons_;
    bool subscribed_ = false;
};

} // namespace game
