#pragma once
// The promoted games and their one-time rewards: a game installed on the phone
// whose reward was not taken yet pays it once; the flag is stored before the
// payment, so a reward can never be taken twice.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"

namespace game {

struct RewardItem {
    std::string Name; // "crystals" or "gold"
    int RewardValue = 0;

    template <class V> void Fields(V& v) {
        v("Name", Name);
        v("RewardValue", RewardValue);
    }
};

// One promoted game. Its reward list holds the crystals first and the gold second.
struct AndroidMoreGameItem {
    std::string SmallId;
    std::string PackageName;
    std::vector<RewardItem> RewardList;

    template <class V> void Fields(V& v) {
        v("SmallId", SmallId);
        v("PackageName", PackageName);
        v("RewardList", RewardList);
    }
};

enum class RewardState { IsNotIsnstalled = 0, CanTakeReward = 1, RewardIsTaken = 2 };

class MoreGameItem : public engine::Component {
public:
    static constexpr const char* DOP_KEY = "more_game_";

    std::vector<AndroidMoreGameItem> MoreGameItems;
    // Called with a game's reward list when its reward is taken.
    engine::Event<const std::vector<RewardItem>&> TakeRewardAction;

    static std::string RewardKey(const AndroidMoreGameItem& item) { return DOP_KEY + item.PackageName; }
    // False, with a log line, when the phone cannot be asked.
    static bool IsAppInstalled(const std::string& bundleID);

    RewardState GetRewardState(int index) const;
    RewardState GetRewardState(const AndroidMoreGameItem& item) const;
    void TakeReward(int index);

    template <class V> void Fields(V& v) { v("MoreGameItems", MoreGameItems); }
};

} // namespace game

template <> struct engine::EnumNames<game::RewardState> {
    using E = game::RewardState;
    static constexpr engine::EnumName<E> values[] = {
        {E::IsNotIsnstalled, "IsNotIsnstalled"}, {E::CanTakeReward, "CanTakeReward"}, {E::RewardIsTaken, "RewardIsTaken"}};
};
