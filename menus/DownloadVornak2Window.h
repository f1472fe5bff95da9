#pragma once
// The more-games window: one promoted game at a time with its picture, a
// message and, while it is due, its reward and the button that takes it; the
// feedback-mail button sits in the same window.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "menus/MoreGameItem.h"
#include "menus/PanelView.h"

namespace engine {
class GameObject;
}

namespace game {

class DownloadVornak2Window : public PanelView {
public:
    engine::Ref<engine::GameObject> downloadButton;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::GameObject> takeRewardButton;
    engine::Ref<engine::UITexture> bgTexture;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    engine::Ref<engine::UILabel> goldlabel;
    engine::Ref<engine::UILabel> crystalLabel;
    engine::Ref<engine::UILabel> rewardLabel;
    engine::Ref<MoreGameItem> moreGame;
    int moreGameSelectIndex = 0;

    // The gold reward's multiplier: the last completed mission's gold when above 1.
    static int GoldMultiplier();
    // The message as shown: the placeholder replaced, cut after its first sentence.
    static std::string MessageText(std::string message, const std::string& smallId);
    // Form-encoded with spaces as "%20", as mail links want them.
    static std::string EscapeForMail(const std::string& text);
    static std::string FeedbackLink(const std::string& address);

    void Show() override;
    void Hide() override;
    void LeftClick();
    void RightClick();
    void CloseButton();
    void DownloadButtonClick();
    void TakeRewardButtonClick();
    void WriteToUsClick();
    void UpdatePanelData();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("downloadButton", downloadButton);
        v("closeButton", closeButton);
        v("takeRewardButton", takeRewardButton);
        v("bgTexture", bgTexture);
        v("textures", textures);
        v("goldlabel", goldlabel);
        v("crystalLabel", crystalLabel);
        v("rewardLabel", rewardLabel);
        v("moreGame", moreGame);
        v("moreGameSelectIndex", moreGameSelectIndex);
    }

private:
    void Pay(const std::vector<RewardItem>& rewards);
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

    engine::Ref<MoreGameItem> payingFor_;
    bool started_ = false;
};

} // namespace game
