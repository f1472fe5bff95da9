/*
 * Pages through promoted games and pays the reward for an installed one. Show and the arrow
 * buttons lead to UpdatePanelData, which wraps the index and refills the panel from the chosen
 * game's reward state. Taking a reward goes through the MoreGameItem, whose TakeRewardAction is
 * bound to Pay in Awake; Pay broadcasts the currency and refreshes the panel. A separate button
 * asks for confirmation and then opens a feedback mail.
 */
#include "menus/DownloadVornak2Window.h"

#include <cstdio>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/ResourceOrigin.h"
#include "engine/object/GameObject.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "menus/ConfirmWindow.h"
#include "menus/MissionManager.h"

namespace game {

void DownloadVornak2Window::SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.get()) g->SetActive(active);
}

// A last mission worth 250 gold gives 250; 1, 0, a negative value or no manager gives 1, so the
// reward is never multiplied down to nothing.
int DownloadVornak2Window::GoldMultiplier() {
    MissionManager* m = MissionManager::Link.get();
    const int gold = m ? m->GetGoldOnLastMissionComlite() : 0;
    return gold > 1 ? gold : 1;
}

std::string DownloadVornak2Window::MessageText(std::string message, const std::string& smallId) {
    static const std::string placeholder = "%app_name%";
    // Only the first placeholder is replaced. "Try %app_name%. It is free." with the id "Foo"
    // becomes "Try Foo.", and a text without a full stop stays whole.
    if (size_t at = message.find(placeholder); at != std::string::npos) message.replace(at, placeholder.size(), smallId);
    if (size_t dot = message.find('.'); dot != std::string::npos) message.resize(dot + 1);
    return message;
}

std::string DownloadVornak2Window::EscapeForMail(const std::string& text) {
    std::string out;
    // The bytes must be unsigned: a negative char would widen to an int that prints as more than
    // two hex digits.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            // Room for the percent sign, two hex digits and the terminator; a newline becomes
            // "%0A".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string DownloadVornak2Window::FeedbackLink(const std::string& address) {
    return "mailto:" + address + "?subject=" + EscapeForMail("FeedbackVornak") + "&body=" +
           EscapeForMail("Hi, devs!\n here are my ideas:\n");
}

void DownloadVornak2Window::Awake() {
    if (MoreGameItem* m = moreGame.get()) {
        m->TakeRewardAction.Add({this, &DownloadVornak2Window::Pay});
        // Remembers the object subscribed to, so OnDestroy unsubscribes from that one even if
        // moreGame has changed since.
        payingFor_ = m;
    }
}

void DownloadVornak2Window::OnDestroy() {
    if (MoreGameItem* m = payingFor_.get()) m->TakeRewardAction.Remove({this, &DownloadVornak2Window::Pay});
    payingFor_.Reset();
}

void DownloadVornak2Window::Start() {
    Hide();
    // Set after the first Hide, so closing the window at startup is not reported as a return to
    // the main menu.
    started_ = true;
}

void DownloadVornak2Window::Hide() {
    if (gameObject()->activeSelf() && started_) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

void DownloadVornak2Window::Show() {
    gameObject()->SetActive(true);
    FirebaseInit::SetScreen("MoreGamesScreen");
    SetActive(downloadButton, false);
    SetActive(takeRewardButton, false);
    UpdatePanelData();
}

void DownloadVornak2Window::LeftClick() {
    --moreGameSelectIndex;
    UpdatePanelData();
}

void DownloadVornak2Window::RightClick() {
    ++moreGameSelectIndex;
    UpdatePanelData();
}

void DownloadVornak2Window::CloseButton() { Hide(); }

void DownloadVornak2Window::UpdatePanelData() {
    // Hidden before the early return, so an empty game list cannot leave the button on show.
    SetActive(takeRewardButton, false);
    MoreGameItem* m = moreGame.get();
    if (!m || m->MoreGameItems.empty()) return;
    const int count = static_cast<int>(m->MoreGameItems.size());
    // Stepping past either end wraps round: with 5 games, index 5 becomes 0 and -1 becomes 4.
    if (moreGameSelectIndex >= count) moreGameSelectIndex = 0;
    if (moreGameSelectIndex < 0) moreGameSelectIndex = count - 1;
    const AndroidMoreGameItem& game = m->MoreGameItems[static_cast<size_t>(moreGameSelectIndex)];
    // The labels go by position, crystals first and gold second, while Pay goes by name, so the
    // reward list has to keep this order.
    const int crystals = !game.RewardList.empty() ? game.RewardList[0].RewardValue : 0;
    const int gold = game.RewardList.size() > 1 ? game.RewardList[1].RewardValue : 0;
    // The same product that Pay grants: a multiplier of 250 and a reward of 3 show 750.
    if (engine::UILabel* l = goldlabel.get()) l->text = std::to_string(GoldMultiplier() * gold);
    if (engine::UILabel* l = crystalLabel.get()) l->text = std::to_string(crystals);
    const RewardState state = m->GetRewardState(game);
    const std::string message =
        engine::Localization::Get(state == RewardState::IsNotIsnstalled ? "download_message_2" : "fank_message_2");
    // The download and reward buttons exclude each other, and a state that is neither of the two
    // tested here shows neither button.
    const bool due = state == RewardState::CanTakeReward;
    if (engine::UILabel* l = goldlabel.get()) l->gameObject()->SetActive(due);
    if (engine::UILabel* l = crystalLabel.get()) l->gameObject()->SetActive(due);
    SetActive(takeRewardButton, due);
    SetActive(downloadButton, state == RewardState::IsNotIsnstalled);
    if (engine::UILabel* l = rewardLabel.get()) l->text = MessageText(message, game.SmallId);
    if (engine::UITexture* bg = bgTexture.get()) {
        // Pictures are matched to games by index; a game beyond the end of the list has its
        // background hidden.
        const bool has = moreGameSelectIndex < static_cast<int>(textures.size());
        bg->gameObject()->SetActive(has);
        if (has) bg->mainTexture = textures[static_cast<size_t>(moreGameSelectIndex)];
    }
}

void DownloadVornak2Window::DownloadButtonClick() {
    MoreGameItem* m = moreGame.get();
    // The index is checked again because the arrows still move it when the list is empty and
    // UpdatePanelData returns before wrapping it.
    if (m && moreGameSelectIndex >= 0 && moreGameSelectIndex < static_cast<int>(m->MoreGameItems.size()))
        if (engine::Services* services = engine::Services::CurrentOrNull())
            services->phone().OpenStorePage(m->MoreGameItems[static_cast<size_t>(moreGameSelectIndex)].PackageName);
    Hide();
}

void DownloadVornak2Window::TakeRewardButtonClick() {
    // No currency is granted here; that happens in Pay, which listens to this object's
    // TakeRewardAction.
    if (MoreGameItem* m = moreGame.get()) m->TakeReward(moreGameSelectIndex);
}

void DownloadVornak2Window::Pay(const std::vector<RewardItem>& rewards) {
    // Read once before any broadcast, so every gold entry in the list is paid at the same rate.
    const int multiplier = GoldMultiplier();
    engine::Settings& store = engine::Settings::Current();
    for (const RewardItem& r : rewards) {
        if (r.Name == "crystals") {
            Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddCrystal, r.RewardValue, ResourceOrigin::Earned,
                                                      MessengerMode::DONT_REQUIRE_LISTENER);
            FirebaseInit::EarnCurrency(r.RewardValue, 0, "RewardForGamesOrigin");
        } else if (r.Name == "gold") {
            // A gift, not a purchase: it must not count as bought gold.
            Messenger<int, ResourceOrigin>::Broadcast(GameEvents::AddGold, multiplier * r.RewardValue,
                                                      ResourceOrigin::Earned, MessengerMode::DONT_REQUIRE_LISTENER);
            FirebaseInit::EarnCurrency(0, multiplier * r.RewardValue, "RewardForGamesOrigin");
        }
        store.Save();
    }
    SetActive(takeRewardButton, false);
    // Runs after the payout so the buttons and message follow the game's new reward state.
    UpdatePanelData();
}

void DownloadVornak2Window::WriteToUsClick() {
    FirebaseInit::LetterClicked();
    engine::Services* services = engine::Services::CurrentOrNull();
    const std::string address = services ? services->buildSettings().GetString("links/feedbackAddress") : "";
    // The address is copied into the action, which runs after this method has returned, if the
    // player confirms.
    ConfirmAction openMail = [address] {
        if (engine::Services* s = engine::Services::CurrentOrNull()) s->phone().OpenUrl(FeedbackLink(address));
    };
    Messenger<ConfirmAction, std::string>::Broadcast(GameEvents::ShowConfirmWindow, openMail,
                                                     engine::Localization::Get("game_help/Subscribe_desc"),
                                                     MessengerMode::DONT_REQUIRE_LISTENER);
}

} // namespace game
