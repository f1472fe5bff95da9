#pragma once
// The frame of the menus: starts the menu (balances, loading overlay, first
// panel, music) and switches the main panels on "switch_panel", keeping a
// small stack of open panels so that a panel closes back to the one under it.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "menus/GiftByLevelView.h"
#include "menus/PanelView.h"

namespace game {

class MainMenuController : public engine::Component {
public:
    static constexpr const char* MenuMusic = "ph1_USSR1";
    static constexpr float MenuMusicVolume = 0.1f;

    // The queue of gifts, story and messages.
    engine::Ref<GiftByLevelView> gifts;
    engine::Ref<PanelView> prototypePanel;
    engine::Ref<PanelView> missionPanel;
    engine::Ref<PanelView> moduleShop;
    // The panel last shown.
    engine::Ref<PanelView> activPanel;
    // The panel stack, bottom first.
    std::vector<PANEL_TYPE> lastActivPanel;
    // The type last switched to.
    static PANEL_TYPE CurrentPanel;

    void ShowNewPanel(PANEL_TYPE type);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("gifts", gifts);
        v("prototypePanel", prototypePanel);
        v("missionPanel", missionPanel);
        v("moduleShop", moduleShop);
    }

private:
    bool subscribed_ = false;
};

} // namespace game
