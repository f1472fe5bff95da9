/*
 * Derives a promoted game's reward state from a stored flag and an install query, and pays through
 * TakeRewardAction. TakeReward works the state out again itself, so a caller's earlier answer is
 * not relied on.
 */
#include "menus/MoreGameItem.h"

#include <exception>

#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/util/Log.h"

namespace game {

bool MoreGameItem::IsAppInstalled(const std::string& bundleID) {
    engine::Services* services = engine::Services::CurrentOrNull();
    if (!services) return false;
    try {
        engine::Log::Info("install check: ", bundleID);
        return services->phone().IsAppInstalled(bundleID);
    } catch (const std::exception& e) {
        engine::Log::Warning("exception ", e.what());
        // A failed query counts as not installed, so no reward is offered on it.
        return false;
    }
}

RewardState MoreGameItem::GetRewardState(int index) const {
    if (index < 0 || index >= static_cast<int>(MoreGameItems.size())) return RewardState::IsNotIsnstalled;
    return GetRewardState(MoreGameItems[static_cast<size_t>(index)]);
}

RewardState MoreGameItem::GetRewardState(const AndroidMoreGameItem& item) const {
    const int flag = engine::Settings::Current().GetInt(RewardKey(item), 0);
    // A missing flag reads as 0, and only then is the phone asked. Once the flag is 1 the reward
    // stays taken, even if the game is uninstalled.
    if (flag == 0 && IsAppInstalled(item.PackageName)) return RewardState::CanTakeReward;
    if (flag == 1) return RewardState::RewardIsTaken;
    return RewardState::IsNotIsnstalled;
}

void MoreGameItem::TakeReward(int index) {
    // The listener is checked before the flag is written; otherwise the reward would be marked as
    // taken with nobody to pay it.
    if (index < 0 || index >= static_cast<int>(MoreGameItems.size()) || TakeRewardAction.Empty()) return;
    const AndroidMoreGameItem& item = MoreGameItems[static_cast<size_t>(index)];
    if (GetRewardState(item) != RewardState::CanTakeReward) return;
    engine::Settings& store = engine::Settings::Current();
    store.SetInt(RewardKey(item), 1);
    store.Save();
    // A copy: the payment may change the list.
    const std::vector<RewardItem> rewards = item.RewardList;
    TakeRewardAction.Raise(rewards);
}

} // namespace game
