#pragma once
// The main menu's currency bar: the gold and crystal balances, a short
// description bubble for each, and the rewarded-video offer of bonus gold,
// at most once per 700 s of the local clock (the last tap is stored).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Animator.h"
#include "engine/services/RewardedVideoClient.h"
#include "engine/ui/UILabel.h"

namespace game {

class StatusPanelView : public engine::Component {
public:
    // 700 s in clock ticks of 100 ns.
    static constexpr int64_t AdDelay = 7'000'000'000;
    static constexpr const char* SaveTimeKey = "SAVE_TIME";
    static constexpr float rewardFactor = 1.85f;
    static constexpr const char* AdUnitSetting = "rewardedVideo/menu/DopKeyReward";
    static constexpr const char* AdUnitSettingIos = "rewardedVideo/menu/DopKeyRewardIos";

    engine::Ref<engine::UILabel> goldLabel;
    engine::Ref<engine::UILabel> vipMoneyLabel;
    float positionX1 = 0; // the bubble's x for crystals
    float positionX2 = 0; // the bubble's x for gold
    engine::Ref<engine::GameObject> AdButton;
    engine::Ref<engine::UILabel> countReward;
    engine::Ref<engine::GameObject> DescriptionObject;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::UILabel> descriptionLabel;
    float timeToHide = 2;

    std::unique_ptr<engine::RewardedAd> rewardBasedVideoAd;
    std::string DopKeyReward, DopKeyRewardIos;
    engine::AdInitStatus status;
    bool timeComlite = false;
    // The gold the offer on screen pays.
    int temp = 0;

    bool AddIsLoaded() const { return shared_->isloading.load(); }

    void ShowGoldDescription();
    void ShowCrystalDescription();
    void HidDescription();
    // The offer button's click.
    void RewardClick();

    // The advertising client's callbacks, on its own thread.
    void OnAdLoaded();
    void OnAdRewarded(const engine::AdReward& reward);
    void HandleRewardedAdFailedToLoad(const std::string& message);

    // Bus handlers.
    void OnGoldUpdated(int gold);
    void OnCrystalUpdated(int crystals);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("goldLabel", goldLabel);
        v("vipMoneyLabel", vipMoneyLabel);
        v("positionX1", positionX1);
        v("positionX2", positionX2);
        v("AdButton", AdButton);
        v("countReward", countReward);
        v("DescriptionObject", DescriptionObject);
        v("animator", animator);
        v("descriptionLabel", descriptionLabel);
        v("timeToHide", timeToHide);
    }

private:
    // What the client's thread may touch; a queued reward keeps it alive beyond this bar.
    struct Shared {
        std::atomic<bool> isloading{false};
        std::atomic<int> amount{0};
    };
    void ShowText(const std::string& text, float x);
    bool OfferConditions() const;
    static engine::Routine RewardRoutine(std::shared_ptr<Shared> shared, int amount);
    static engine::Routine OfferTapped(engine::Ref<StatusPanelView> self);
    static engine::Routine HideBubble(engine::Ref<StatusPanelView> self, float seconds);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    engine::RoutineHandle hidEnum;
    bool hasHide_ = false;
    bool subscribed_ = false;
};

} // namespace game
