#pragma once
// The result window's content: victory or defeat, the stars, the gold and
// crystals won, the matching music, a light panel sweeping across it, and a
// rewarded video that pays a bonus of 85 % of the gold won. The advertising
// client reports on a thread of its own; its callbacks only hand work to the
// main thread (ExecuteOnMainThread), which this view drains every frame.
#include <atomic>
#include <memory>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/services/RewardedVideoClient.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

namespace game {

class EndGameViewStars;

// The bonus offer, one per result screen: it pays at most once.
enum class BonusState { None, Offered, Showing, Paid };

class EndGameView : public engine::Component {
public:
    static constexpr const char* RewardOrigin = "RewardForAddOnMissionEndOrigin";
    static constexpr const char* AdUnitSetting = "rewardedVideo/result/DopKeyReward";
    static constexpr const char* AdUnitSettingIos = "rewardedVideo/result/DopKeyRewardIos";

    engine::Ref<engine::UILabel> goldLabel;
    engine::Ref<engine::UILabel> crystalLabel;
    engine::Ref<engine::UILabel> resultLabel;
    engine::Ref<EndGameViewStars> starController;
    engine::Ref<engine::GameObject> WinEffect;
    engine::Ref<engine::GameObject> LoseEffect;
    engine::Ref<engine::GameObject> WinEffectbg;
    engine::Ref<engine::GameObject> LoseEffectbg;
    engine::Ref<engine::UITexture> bg;
    std::shared_ptr<engine::Texture> winTextureBG;
    std::shared_ptr<engine::Texture> loseTextureBG;
    engine::Ref<engine::UISprite> restartButton;
    engine::Ref<engine::UISprite> menuButton;
    engine::Ref<engine::UIPanel> softClipPanel;
    engine::Ref<engine::GameObject> children;
    engine::Ref<engine::GameObject> rewardButton;
    engine::Ref<engine::UILabel> rewardLabel;

    int saveGold = 0;
    static constexpr float rewardGoldFactor = 0.85f;
    int textGold = 0;
    // The rewarded-video unit identifiers of the build; the screen uses the first.
    std::string DopKeyReward;
    std::string DopKeyRewardIos;
    std::unique_ptr<engine::RewardedAd> rewardBasedVideoAd;
    int cameraWidth = 0;
    static constexpr float timeToAnimate = 3.0f;
    bool toRight = true;

    EndGameView();
    ~EndGameView() override;

    void Show(int stars, bool isWin, int gold, int crystal);
    void StartEffectAnimation();
    void MoveToAnotherSide();
    // The offer button.
    void ShowRewardVideo();

    // Advertising client callbacks; they arrive on the client's thread.
    void OnAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void OnAdRewarded(const engine::AdReward& reward);

    BonusState bonusState() const { return bonus_; }
    bool IsWin() const { return isWin_; }

    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("goldLabel", goldLabel);
        v("crystalLabel", crystalLabel);
        v("resultLabel", resultLabel);
        v("starController", starController);
        v("WinEffect", WinEffect);
        v("LoseEffect", LoseEffect);
        v("WinEffectbg", WinEffectbg);
        v("LoseEffectbg", LoseEffectbg);
        v("bg", bg);
        v("winTextureBG", winTextureBG);
        v("loseTextureBG", loseTextureBG);
        v("restartButton", restartButton);
        v("menuButton", menuButton);
        v("softClipPanel", softClipPanel);
        v("children", children);
        v("rewardButton", rewardButton);
        v("rewardLabel", rewardLabel);
    }

private:
    struct AdShared;
    // On the main thread, from the queue.
    static engine::Routine AdLoadedOnMain(engine::Ref<EndGameView> view);
    static engine::Routine RewardRoutine(engine::Ref<EndGameView> view, int amount, int shownGold);
    engine::Routine ShowRewardVideoRoutine();
    void StartLoadReward();
    void LoadReward();
    void ReleaseAd();
    void ApplyAdLoaded();
    void SetOfferShown(bool shown);
    void Sweep(float x);

    std::shared_ptr<AdShared> shared_;
    BonusState bonus_ = BonusState::None;
    bool isWin_ = false;
    bool selfSet_ = false;
    engine::Tween sweep_;
};

} // namespace game
