#pragma once
// The loading overlay of the menu and of every battle scene: shown with a
// random loading tip on "show_loading_view", hidden on "hide_loading_view".
// Its object is active when its scene starts, so each scene opens behind it
// until its start sequence lifts it.
#include <array>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"

namespace game {

class LoadingPanelView : public engine::Component {
public:
    static constexpr const char* LoadingTabKey = "loading/";
    static constexpr std::array<const char*, 10> messagesKeys = {
        "loading_message_data_0", "loading_message_data_1", "loading_message_data_2", "loading_message_data_3",
        "loading_message_data_4", "loading_message_data_5", "loading_message_data_6", "loading_message_data_7",
        "loading_message_data_8", "loading_message_data_9"};

    // Shows the loading tip.
    engine::Ref<engine::UILabel> messageOfSpeaker;

    void ShowLoadingView();
    void HideLoadingView();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("messageOfSpeaker", messageOfSpeaker); }

private:
    bool subscribed_ = false;
};

} // namespace game
