// The autoplay's sale rule on the bridge level: a tower on a spot that only
// the closed-bridge route passes is sold once the open bridge has led the
// enemies away from it for a while; the towers the route still passes stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/TowerBase.h"
#include "core/Basis.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UITestDriver.h"
#include "level/BridgePathBlocker.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/TowerCreator.h"
#include "modules/Prototype.h"
#include "support/TempDir.h"
#include "tools/tdautoplay/AutoplaySession.h"

namespace {

constexpr const char* kFarSpot = "DropAreas/Side4"; // beside the closed-bridge route, far from the bridge's
const char* const kOtherSpots[] = {"DropAreas/Side1", "DropAreas/Side2", "DropAreas/Side3",
                                   "DropAreas/Side5", "DropAreas/Side6", "DropAreas/Side7"};

game::TowerBase* TowerOn(const std::string& spot) {
    engine::GameObject* map = engine::GameObject::Find(game::TowerCreator::UnitsMapName);
    engine::GameObject* area = engine::GameObject::Find(spot);
    if (!map || !area) return nullptr;
    for (engine::Transform* child : map->transform().children())
        if (auto* t = child->gameObject()->GetComponent<game::TowerBase>();
            t && child->gameObject()->activeSelf() && t->DropAreaPosition.get() == area->GetComponent<game::DropArea>())
            return t;
    return nullptr;
}

TEST(BattlePlayerSale, SellsTheTowerTheOpenBridgeLeadsTheRouteAwayFrom) {
    testing_support::TempDir dir;
    autoplay::AutoplayOptions o;
    o.dataDir = dir.path().string();
    o.contentDir = TD_CONTENT_DIR;
    o.seed = 3;
    std::string error;
    auto session = autoplay::AutoplaySession::Open(o, stdout, error);
    ASSERT_TRUE(session) << error;
    ASSERT_EQ(session->StartBattle(5, game::MissionType::NORMAL), "");
    autoplay::BattlePlayer& player = session->player();

    // Before the player starts, a tower on the far spot, by the player's taps: the card that reaches furthest.
    player.StepSeconds(1);
    auto* builder = engine::GameObject::Find("Builder")->GetComponent<game::TowerCreator>();
    ASSERT_TRUE(builder);
    int card = -1;
    for (size_t i = 0; i < builder->prototypeList.size(); ++i) {
        game::Prototype* p = builder->prototypeList[i].get();
        if (!p || !p->MyBasis || p->GetBaseCost() > game::EnergyGenerator::Link->_energy) continue;
        if (card < 0 || p->MyBasis->BaseRange > builder->prototypeList[static_cast<size_t>(card)]->MyBasis->BaseRange)
            card = static_cast<int>(i);
    }
    ASSERT_GE(card, 0) << "no card the start energy pays for";
    engine::UITestDriver driver(session->engine());
    ASSERT_TRUE(driver.Click(kFarSpot));
    player.StepSeconds(0.4f);
    ASSERT_TRUE(driver.Click("Battle/BattleScreen/BuildPanel/TowersPack/Card" + std::to_string(card)));
    player.StepSeconds(0.4f);
    ASSERT_TRUE(TowerOn(kFarSpot)) << "the far spot's tower was built";

    // The player plays on, a second at a time, until it sells the far tower or the battle ends.
    engine::Ref<game::TowerBase> far(TowerOn(kFarSpot));
    auto* bridge = engine::GameObject::Find("DoorBridge")->GetComponent<game::BridgePathBlocker>();
    ASSERT_TRUE(bridge);
    auto others = [] {
        int n = 0;
        for (const char* s : kOtherSpots)
            if (game::TowerBase* t = TowerOn(s)) n += t->IsSold() ? 0 : 1;
        return n;
    };
    bool bridgeOpened = false, finished = false;
    int sales = 0, othersBefore = 0;
    while (!finished && far && !far->IsSold()) {
        bridgeOpened = bridgeOpened || !bridge->WayBlocked();
        othersBefore = others();
        const autoplay::BattleResult r = player.Play(1);
        sales += r.sales;
        finished = r.finished;
    }
    ASSERT_TRUE(far);
    EXPECT_TRUE(bridgeOpened) << "the bridge opened during the battle";
    EXPECT_TRUE(far->IsSold()) << "the tower the route left was sold";
    EXPECT_FALSE(bridge->WayBlocked()) << "sold while the route went over the bridge";
    EXPECT_EQ(sales, 1) << "that tower alone";
    EXPECT_GT(othersBefore, 0);
    EXPECT_GE(others(), othersBefore) << "the towers beside the new route stay";

    // The battle goes on to its end.
    if (!finished) {
        EXPECT_TRUE(player.Play(600).finished);
    }
}

} // namespace
