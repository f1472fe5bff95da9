/*
 * Fills the result screen from one call of Show, then runs two independent things on it: a panel
 * swinging from side to side and the offer of a rewarded video. Show copies what the ad callbacks
 * need into a shared block before it creates an ad, because they run on another thread. The
 * callbacks touch no widget; they log or queue a routine, which Update drains on the main thread,
 * where the button, the gold label and the bonus state change. Once that state is Showing or Paid,
 * a new offer is refused.
 */
#include "level/EndGameView.h"

#include <mutex>

#include "core/ExecuteOnMainThread.h"
#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILocalize.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/UIRoot.h"
#include "engine/util/Log.h"
#include "level/EndGameViewStars.h"

namespace game {

namespace {
// Lets a broadcast go out when nobody has subscribed to it.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// A button's own normal look follows, or its next hover would bring the old sprite back.
void SetSprite(engine::UISprite* sprite, const char* name) {
    if (!sprite) return;
    sprite->spriteName = name;
    if (auto* button = sprite->GetComponent<engine::UIButton>()) button->SetSprite(name);
}
} // namespace

// What the client's thread may touch: copied there, written before any callback can come.
struct EndGameView::AdShared {
    engine::Ref<EndGameView> view;
    // Set by the first reward and not cleared by a second Show, so the limit of one payment holds
    // for the view's whole life.
    std::atomic<bool> rewardQueued{false};
    std::atomic<int> amount{0};
    std::atomic<int> shownGold{0};
    std::mutex statusMutex;
    engine::AdInitStatus status;
};

EndGameView::EndGameView() : shared_(std::make_shared<AdShared>()) {}

// Repeats the release for a view whose OnDestroy did not run; after an earlier release it finds no
// ad and returns.
EndGameView::~EndGameView() { ReleaseAd(); }

void EndGameView::OnDestroy() { ReleaseAd(); }

void EndGameView::ReleaseAd() {
    if (!rewardBasedVideoAd) return;
    // Once these return no callback of the ad is running or will run.
    rewardBasedVideoAd->OnAdLoaded.Remove({this, &EndGameView::OnAdLoaded});
    rewardBasedVideoAd->OnAdFailedToLoad.Remove({this, &EndGameView::HandleRewardedAdFailedToLoad});
    rewardBasedVideoAd->OnUserEarnedReward.Remove({this, &EndGameView::OnAdRewarded});
    // Freed last, since the removals above go through the ad itself.
    rewardBasedVideoAd.reset();
}

void EndGameView::Show(int stars, bool isWin, int gold, int crystal) {
    isWin_ = isWin;
    // Written once, before the first ad exists: the client's thread only ever reads it.
    if (!selfSet_) {
        shared_->view = this;
        selfSet_ = true;
    }
    // The cast drops the fraction: 101 gold gives 85.85 and so a bonus of 85, while 1 gold gives 0
    // and therefore no offer.
    saveGold = static_cast<int>(rewardGoldFactor * static_cast<float>(gold));
    textGold = gold;
    // Stored before StartLoadReward creates the new ad, so that ad's reward callback finds the
    // amounts of this result.
    shared_->amount = saveGold;
    shared_->shownGold = gold;
    // On the first showing no ad exists yet, so the button starts hidden and ApplyAdLoaded brings
    // it up once a load has finished.
    SetOfferShown(saveGold > 0 && rewardBasedVideoAd && rewardBasedVideoAd->IsLoaded());
    if (engine::UILabel* label = rewardLabel.get()) label->text = "+" + std::to_string(saveGold);
    StartLoadReward();

    // Both sides are switched each time, so a second Show with the other outcome leaves no effect
    // of the first one running.
    if (engine::GameObject* go = WinEffect.get()) go->SetActive(isWin);
    if (engine::GameObject* go = WinEffectbg.get()) go->SetActive(isWin);
    if (engine::GameObject* go = LoseEffect.get()) go->SetActive(!isWin);
    if (engine::GameObject* go = LoseEffectbg.get()) go->SetActive(!isWin);
    if (engine::UITexture* t = bg.get()) t->mainTexture = isWin ? winTextureBG : loseTextureBG;
    SetSprite(restartButton.get(), isWin ? "gs_restart_end_button" : "gs_restart_end_button_lose");
    SetSprite(menuButton.get(), isWin ? "gs_menu_end_button" : "gs_menu_end_button_lose");
    if (engine::UILabel* label = resultLabel.get())
        label->text = engine::UILocalize::Text(isWin ? "GameScene/gs_victory" : "GameScene/gs_defeat");
    if (engine::UILabel* label = goldLabel.get()) label->text = std::to_string(gold);
    if (engine::UILabel* label = crystalLabel.get()) label->text = std::to_string(crystal);
    if (EndGameViewStars* starsView = starController.get()) {
        // SetStars touches only the earned slots; without the reset a second showing would keep
        // the lit stars of the first.
        starsView->Reset();
        starsView->SetStars(stars);
        engine::UIPanel::BringToFront(*starsView->gameObject());
    }
    Messenger<std::string, bool, float>::Broadcast(GameEvents::PlayMusic,
                                                   std::string(isWin ? "ph2-USSR" : "ph1_energy1"), true, 0.1f, kQuiet);
}

void EndGameView::StartLoadReward() {
    engine::Services* services = engine::Services::CurrentOrNull();
    // Returning here leaves out only the video; Show goes on to fill the rest of the screen.
    if (!services) {
        engine::Log::Warning("EndGameView: no outside services; no bonus video is offered");
        return;
    }
    DopKeyReward = services->buildSettings().GetString(AdUnitSetting);
    DopKeyRewardIos = services->buildSettings().GetString(AdUnitSettingIos);
    // The callback captures the shared block and not the view, so the block stays alive even if
    // the view is destroyed before the initialization completes.
    std::shared_ptr<AdShared> shared = shared_;
    services->rewardedVideo().Initialize([shared](const engine::AdInitStatus& status) {
        engine::Log::Info("OnInitializationComplete");
        // The status is not atomic like the numbers beside it, so its write takes the mutex; a
        // reader has to take the same one.
        std::lock_guard<std::mutex> lock(shared->statusMutex);
        shared->status = status;
    });
    // One ad per screen: a second showing starts again from a fresh one.
    ReleaseAd();
    rewardBasedVideoAd = services->rewardedVideo().CreateRewardedAd(DopKeyReward);
    if (!rewardBasedVideoAd) return;
    // Subscribed before LoadReward, so a load that finishes at once is not missed. These three
    // pairs must match the ones ReleaseAd removes.
    rewardBasedVideoAd->OnAdLoaded.Add({this, &EndGameView::OnAdLoaded});
    rewardBasedVideoAd->OnAdFailedToLoad.Add({this, &EndGameView::HandleRewardedAdFailedToLoad});
    rewardBasedVideoAd->OnUserEarnedReward.Add({this, &EndGameView::OnAdRewarded});
    LoadReward();
}

void EndGameView::LoadReward() {
    if (rewardBasedVideoAd) rewardBasedVideoAd->LoadAd();
}

void EndGameView::SetOfferShown(bool shown) {
    if (engine::GameObject* button = rewardButton.get()) button->SetActive(shown);
    // Only None becomes Offered, so switching the button never takes back a Showing or Paid state,
    // and hiding it leaves the state alone.
    if (shown && bonus_ == BonusState::None) bonus_ = BonusState::Offered;
}

// --- the client's thread

void EndGameView::OnAdLoaded() {
    // The reference is copied into the queued job and resolved only on the main thread, as the
    // view may be gone by then.
    engine::Ref<EndGameView> view = shared_->view;
    ExecuteOnMainThread::Enqueue([view] { return AdLoadedOnMain(view); });
}

// A failed load leaves the button and the bonus state as they are and starts no new load.
void EndGameView::HandleRewardedAdFailedToLoad(const std::string&) {
    engine::Log::Info("HandleRewardedAdFailedToLoad event received with message: ");
}

void EndGameView::OnAdRewarded(const engine::AdReward&) {
    // One payment per screen, whatever the client reports.
    if (shared_->rewardQueued.exchange(true)) return;
    engine::Ref<EndGameView> view = shared_->view;
    // The amounts travel by value, so the routine can pay without asking the view.
    const int amount = shared_->amount;
    const int shown = shared_->shownGold;
    ExecuteOnMainThread::Enqueue([view, amount, shown] { return RewardRoutine(view, amount, shown); });
}

// --- the main thread

void EndGameView::Update() { ExecuteOnMainThread::Drain(*this); }

engine::Routine EndGameView::AdLoadedOnMain(engine::Ref<EndGameView> view) {
    if (EndGameView* v = view.get()) v->ApplyAdLoaded();
    // Makes this function a coroutine, which the queue expects; nothing here waits.
    co_return;
}

void EndGameView::ApplyAdLoaded() {
    // The report is handled later than it was sent, and the ad may have been replaced or released
    // in between, so the ad is asked again.
    if (!rewardBasedVideoAd || !rewardBasedVideoAd->IsLoaded() || !rewardButton) return;
    if (bonus_ == BonusState::Showing || bonus_ == BonusState::Paid) return;
    // The same test as at the showing: any bonus above 0 is offered.
    SetOfferShown(saveGold > 0);
}

void EndGameView::ShowRewardVideo() {
    if (bonus_ == BonusState::Showing || bonus_ == BonusState::Paid) return;
    StartRoutine(ShowRewardVideoRoutine());
}

engine::Routine EndGameView::ShowRewardVideoRoutine() {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // Hidden before the ad is checked, so the button goes away even when no video can be played.
    SetOfferShown(false);
    if (!rewardBasedVideoAd) co_return;
    // If the ad is not ready, a new load starts and the state stays Offered, so OnAdLoaded can
    // bring the button back.
    if (rewardBasedVideoAd->IsLoaded()) {
        // Set before the video opens, so a load report handled from now on finds the offer closed.
        bonus_ = BonusState::Showing;
        rewardBasedVideoAd->Show();
    } else {
        LoadReward();
        engine::Log::Error("rewardBasedVideoAd loading error");
    }
}

engine::Routine EndGameView::RewardRoutine(engine::Ref<EndGameView> view, int amount, int shownGold) {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    // The screen may be gone (the battle left); the player still gets what the video earned.
    if (EndGameView* v = view.get()) {
        v->bonus_ = BonusState::Paid;
        v->SetOfferShown(false);
        // The label shows the gold won plus the bonus: 200 gold with a bonus of 170 reads 370.
        if (engine::UILabel* label = v->goldLabel.get()) label->text = std::to_string(amount + shownGold);
    }
    Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, amount, ResourceOrigin::Earned, kQuiet);
    FirebaseInit::EarnCurrency(0, amount, RewardOrigin);
}

// --- the sweep

void EndGameView::StartEffectAnimation() {
    engine::UIPanel* panel = softClipPanel.get();
    if (!panel) return;
    int designHalf = 0;
    if (engine::GameObject* c = children.get())
        if (engine::UIRoot* root = engine::UIRoot::Find(&c->transform())) designHalf = root->manualWidth / 2;
    // The panel swings between minus and plus this value. A clip 400 wide and a design width of
    // 1280 give 200 + 640 = 840; without a root the second part stays 0.
    cameraWidth = static_cast<int>(panel->clipSize.x / 2) + designHalf;
    toRight = true;
    // A sweep left from an earlier start has to end first, or two tweens would move the same
    // panel.
    if (sweep_.IsActive()) sweep_.Kill();
    engine::Vector3 p = panel->transform()->localPosition();
    // The left end is the start that fits toRight being true.
    p.x = static_cast<float>(-cameraWidth);
    panel->transform()->SetLocalPosition(p);
    Sweep(static_cast<float>(cameraWidth));
}

// Runs at the end of each sweep and starts the next in the other direction, so the panel goes from
// 840 to -840 and back without any timer.
void EndGameView::MoveToAnotherSide() {
    toRight = !toRight;
    Sweep(static_cast<float>(toRight ? cameraWidth : -cameraWidth));
}

void EndGameView::Sweep(float x) {
    engine::UIPanel* panel = softClipPanel.get();
    if (!panel) return;
    // The completion holds a reference, so a view destroyed during a sweep is not called.
    engine::Ref<EndGameView> self(this);
    // Unscaled: it keeps moving while the game is paused behind the result.
    sweep_ = engine::Tweening::LocalMoveX(*panel->transform(), x, timeToAnimate)
                 .SetUnscaled()
                 .SetLink(*gameObject())
                 .OnComplete([self] {
                     if (EndGameView* v = self.get()) v->MoveToAnotherSide();
                 });
}

} // namespace game
