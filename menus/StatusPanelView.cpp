/*
 * Keeps the balance labels in step with bus messages and runs the rewarded-video offer as a
 * repeating cycle. The advertising callbacks only set an atomic flag, queue a reward or log;
 * Update polls the flag, shows or hides the button and drains the queue. A tap leads through
 * RewardClick to OfferTapped, which shows the video and stores the time that restarts the delay.
 * RewardRoutine later pays the amount that was fixed when the offer appeared. The description
 * bubbles are separate: each showing starts a timer, and the next showing cancels it.
 */
#include "menus/StatusPanelView.h"

#include <charconv>

#include "core/ExecuteOnMainThread.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/loop/Routine.h"
#include "engine/object/Transform.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"
#include "menus/SimpleButton.h"

namespace game {

namespace {

constexpr auto kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Without services this gives 0, which never exceeds a stored time of 0 plus AdDelay, so no offer
// falls due.
int64_t LocalTicks() {
    engine::Services* services = engine::Services::CurrentOrNull();
    return services ? services->phone().LocalTicks() : 0;
}

// The stored tap time; text that is not a number counts as no tap.
int64_t StoredTapTicks() {
    const std::string text = engine::Settings::Current().GetString(StatusPanelView::SaveTimeKey, "0");
    int64_t value = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be digits: "123abc" parses to 123 but stops early, and empty text
    // fails outright, so both give 0.
    if (err != std::errc() || end != text.data() + text.size()) {
        engine::Log::Warning("StatusPanelView: stored \"", StatusPanelView::SaveTimeKey, "\" '", text,
                             "' is not a tick count; the offer's delay counts from 0");
        return 0;
    }
    return value;
}

} // namespace

void StatusPanelView::Awake() {
    Messenger<int>::AddListener(GameEvents::GoldUpdated, {this, &StatusPanelView::OnGoldUpdated});
    Messenger<int>::AddListener(GameEvents::CrystalUpdated, {this, &StatusPanelView::OnCrystalUpdated});
    // Set before the early returns below, so OnDestroy still drops the bus listeners when there
    // are no services or no ad object.
    subscribed_ = true;
    if (engine::GameObject* b = DescriptionObject.get()) b->SetActive(false);
    if (engine::GameObject* b = AdButton.get()) b->SetActive(false);

    engine::Services* services = engine::Services::CurrentOrNull();
    if (!services) {
        engine::Log::Warning("StatusPanelView: no outside services; no bonus video is offered");
        return;
    }
    services->rewardedVideo().Initialize([](const engine::AdInitStatus&) { engine::Log::Info("OnInitializationComplete"); });
    DopKeyReward = services->buildSettings().GetString(AdUnitSetting);
    DopKeyRewardIos = services->buildSettings().GetString(AdUnitSettingIos);
    rewardBasedVideoAd = services->rewardedVideo().CreateRewardedAd(DopKeyReward);
    if (!rewardBasedVideoAd) return;
    // The handlers go on before LoadAd, so the outcome of the first load cannot be missed.
    rewardBasedVideoAd->OnAdLoaded.Add({this, &StatusPanelView::OnAdLoaded});
    rewardBasedVideoAd->OnAdFailedToLoad.Add({this, &StatusPanelView::HandleRewardedAdFailedToLoad});
    rewardBasedVideoAd->OnUserEarnedReward.Add({this, &StatusPanelView::OnAdRewarded});
    rewardBasedVideoAd->LoadAd();
}

void StatusPanelView::OnDestroy() {
    if (rewardBasedVideoAd) {
        // The client's handlers hold a pointer to this component, so they are removed before the
        // ad object is released.
        rewardBasedVideoAd->OnAdLoaded.Remove({this, &StatusPanelView::OnAdLoaded});
        rewardBasedVideoAd->OnAdFailedToLoad.Remove({this, &StatusPanelView::HandleRewardedAdFailedToLoad});
        rewardBasedVideoAd->OnUserEarnedReward.Remove({this, &StatusPanelView::OnAdRewarded});
        rewardBasedVideoAd.reset();
    }
    if (!subscribed_) return;
    Messenger<int>::RemoveListener(GameEvents::GoldUpdated, {this, &StatusPanelView::OnGoldUpdated});
    Messenger<int>::RemoveListener(GameEvents::CrystalUpdated, {this, &StatusPanelView::OnCrystalUpdated});
    subscribed_ = false;
}

void StatusPanelView::OnGoldUpdated(int gold) {
    if (goldLabel) goldLabel->text = std::to_string(gold);
}

void StatusPanelView::OnCrystalUpdated(int crystals) {
    if (vipMoneyLabel) vipMoneyLabel->text = std::to_string(crystals);
}

bool StatusPanelView::OfferConditions() const {
    MissionManager* missions = MissionManager::Link.get();
    // At least two missions must be complete. Because a missing manager makes this false, Update
    // may use MissionManager::Link without its own check once this has returned true.
    return shared_->isloading.load() && timeComlite && missions && missions->GetCountMissionComplite() > 1;
}

void StatusPanelView::Update() {
    engine::GameObject* button = AdButton.get();
    if (button && button->activeSelf() && !shared_->isloading.load()) button->SetActive(false);
    // Runs ahead of the checks below on purpose. Showing the offer clears timeComlite, but the
    // stored time is still old, so the next frame sets it again and the button stays up. After a
    // tap the stored time is fresh, and the flag stays false until 7'000'000'000 ticks have
    // passed.
    if (!timeComlite && LocalTicks() > StoredTapTicks() + AdDelay) timeComlite = true;
    if (button && !button->activeSelf() && OfferConditions()) {
        timeComlite = false;
        // The cast drops the fraction: 150 gold from the last mission gives 277.5, so the offer
        // pays 277. The figure is worked out once per showing, so the label and the payment agree.
        temp = static_cast<int>(rewardFactor * static_cast<float>(MissionManager::Link->GetGoldOnLastMissionComlite()));
        shared_->amount = temp;
        if (countReward) countReward->text = "+" + std::to_string(temp);
        if (auto* b = button->GetComponent<engine::UIButton>()) {
            // Both handler lists are emptied first, since the same button is reused; otherwise
            // every new showing would add another RewardClick and one tap would start several
            // routines.
            b->onClick.Clear();
            b->onClickActions.clear();
            b->onClick.Add({this, &StatusPanelView::RewardClick});
        }
        button->SetActive(true);
    } else if (button && button->activeSelf() && !OfferConditions()) {
        button->SetActive(false);
    }
    ExecuteOnMainThread::Drain(*this);
}

void StatusPanelView::RewardClick() { StartRoutine(OfferTapped(engine::Ref<StatusPanelView>(this))); }

engine::Routine StatusPanelView::OfferTapped(engine::Ref<StatusPanelView> self) {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // The bar may have been destroyed during the two waits, so it is looked up again through the
    // reference before anything is touched.
    StatusPanelView* s = self.get();
    if (!s) co_return;
    if (engine::GameObject* b = s->AdButton.get()) b->SetActive(false);
    engine::Settings& settings = engine::Settings::Current();
    // The flag alone is not enough, so the ad object is asked as well. Only a video that is really
    // shown raises the ShowRewardVideo count; otherwise a new load is requested.
    if (s->shared_->isloading.load() && s->rewardBasedVideoAd && s->rewardBasedVideoAd->IsLoaded()) {
        s->rewardBasedVideoAd->Show();
        settings.SetInt(GameEvents::ShowRewardVideo, settings.GetInt(GameEvents::ShowRewardVideo, 0) + 1);
    } else {
        if (s->rewardBasedVideoAd) s->rewardBasedVideoAd->LoadAd();
        engine::Log::Error("rewardBasedVideoAd loading error");
    }
    // The delay restarts whether or not a video was shown.
    s->timeComlite = false;
    settings.SetString(SaveTimeKey, std::to_string(LocalTicks()));
    settings.Save();
}

void StatusPanelView::OnAdLoaded() {
    engine::Log::Info("OnAdLoaded");
    // May run off the main thread, so it touches no UI; Update sees the flag on a later frame.
    shared_->isloading = true;
}

void StatusPanelView::OnAdRewarded(const engine::AdReward&) {
    // The queued work captures the shared state and not this component, so it stays valid if the
    // bar is destroyed first. The amount is read now, so a later offer cannot change what this
    // video pays.
    std::shared_ptr<Shared> shared = shared_;
    const int amount = shared->amount.load();
    ExecuteOnMainThread::Enqueue([shared, amount] { return RewardRoutine(shared, amount); });
}

void StatusPanelView::HandleRewardedAdFailedToLoad(const std::string&) {
    engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: ");
}

engine::Routine StatusPanelView::RewardRoutine(std::shared_ptr<Shared> shared, int amount) {
    co_await engine::Seconds{0.5f};
    // Marks the video as used, which makes the next Update hide the button if it is still showing.
    shared->isloading = false;
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, amount, ResourceOrigin::Advertised, kQuiet);
    FirebaseInit::EarnCurrency(0, amount, "RewardForAddInMenuOrigin");
}

void StatusPanelView::ShowGoldDescription() {
    FirebaseInit::ShowCurrencyDescription("MetaMaterials");
    ShowText(engine::Localization::Get("gold_description"), positionX2);
}

void StatusPanelView::ShowCrystalDescription() {
    FirebaseInit::ShowCurrencyDescription("Matrix");
    ShowText(engine::Localization::Get("cristal_description"), positionX1);
}

void StatusPanelView::HidDescription() {
    if (engine::Animator* a = animator.get()) a->Play("frame_Disappear");
}

void StatusPanelView::ShowText(const std::string& text, float x) {
    engine::GameObject* bubble = DescriptionObject.get();
    // Stops the previous timer, or it would close the new bubble early: with timeToHide at 2, a
    // second tap after 1.5 s would leave the new text up for only 0.5 s.
    if (hasHide_) {
        StopRoutine(hidEnum);
        HidDescription();
        if (bubble) bubble->SetActive(false);
    }
    if (!bubble) return;
    bubble->SetActive(true);
    // Only x differs between the gold and crystal bubbles; y and z keep their placed values.
    engine::Vector3 p = bubble->transform().localPosition();
    p.x = x;
    bubble->transform().SetLocalPosition(p);
    if (engine::Animator* a = animator.get()) a->Play("frame_Appear");
    if (descriptionLabel) descriptionLabel->text = text;
    hidEnum = StartRoutine(HideBubble(engine::Ref<StatusPanelView>(this), timeToHide));
    hasHide_ = true;
}

engine::Routine StatusPanelView::HideBubble(engine::Ref<StatusPanelView> self, float seconds) {
    co_await engine::Seconds{seconds};
    if (StatusPanelView* s = self.get())
        if (engine::GameObject* b = s->DescriptionObject.get()) b->SetActive(false);
}

} // namespace game
